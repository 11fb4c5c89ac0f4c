// Transfer task: builds the graph through the two devices, runs it without a clock, watches it
// for completion or errors, reports progress and keeps the system awake meanwhile.
#include "engine/TranscodeTask.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/GraphHelpers.h"
#include "engine/PartialOutput.h"
#include "engine/SourceDevice.h"
#include "engine/StringTable.h"
#include "engine/TargetDevice.h"
#include "engine/TransferFailure.h"
#include "engine/UserInterface.h"
#include "engine/WaveOutputCheck.h"

#include "IMediaInfo.h"
#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/Errors.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"
#include "system/ExecutionState.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

CTranscodeTask::CTranscodeTask(CSourceDevice* source, CTargetDevice* target, std::string name,
                               std::string sourcePath, bool audioOnly, IGraphBuilder* graph)
    : m_strName(std::move(name)), m_strSourcePath(std::move(sourcePath)), m_bAudioOnly(audioOnly),
      m_pSource(source), m_pTarget(target) {
    if (graph)
        m_pGraph = graph;
    else
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                         m_pGraph.GetVoidAddress());
}

CTranscodeTask::~CTranscodeTask() {
    if (m_commit.valid())
        m_commit.wait();
}

std::string CTranscodeTask::GetDisplayName() {
    return FormatText(LoadStringText(294), {m_strName});
}

void CTranscodeTask::SetOutputPath(const std::string& path) {
    m_strOutputPath = path;
    m_outputFiles = {path};
    m_writtenFiles = m_outputFiles;
}

void CTranscodeTask::SetOutputFiles(std::vector<std::string> files) {
    m_outputFiles = std::move(files);
    m_writtenFiles = m_outputFiles;
}

void CTranscodeTask::SetTargetPins(IPin* videoPin, IPin* audioPin) {
    m_pVideoInputPin = videoPin;
    m_pAudioInputPin = audioPin;
}

HRESULT CTranscodeTask::GetAudioInputPin(IPin** pin) {
    if (!pin)
        return E_POINTER;
    if (!m_pAudioInputPin)
        return E_FAIL;
    return m_pAudioInputPin.CopyTo(pin);
}

HRESULT CTranscodeTask::GetVideoInputPin(IPin** pin) {
    if (!pin)
        return E_POINTER;
    if (!m_pVideoInputPin)
        return E_FAIL;
    return m_pVideoInputPin.CopyTo(pin);
}

void CTranscodeTask::SetSeeking(IMediaSeeking* seeking) {
    m_pSeeking = seeking;
}

void CTranscodeTask::SetTimeGrabber(ITimeGrabber* grabber) {
    m_pTimeGrabber = grabber;
}

namespace {

// The task's own code for a source without sound going to a sound-only format.
constexpr HRESULT kErrNoAudio = HRESULT(0x80040E01u);

// SUITE_TRANSFER_TRACE=1 prints the result of every graph-building step to standard error.
HRESULT Trace(const char* step, HRESULT hr) {
    static const bool on = [] {
        const char* v = std::getenv("SUITE_TRANSFER_TRACE");
        return v && *v && *v != '0';
    }();
    if (on)
        std::fprintf(stderr, "transfer: %s -> 0x%08X\n", step, unsigned(hr));
    return hr;
}

// The result code for a system error met while renaming a finished output.
HRESULT HResultFromRenameError(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case EACCES:
    case EPERM:
    case EROFS:
        return E_ACCESSDENIED;
    case ENOENT:
        return STG_E_FILENOTFOUND;
    default:
        return E_FAIL;
    }
}

} // namespace

HRESULT CTranscodeTask::BuildAndRun() {
    if (!m_pGraph || !m_pSource || !m_pTarget)
        return Trace("graph", E_FAIL);
    HRESULT hr = Trace("PrepareTarget", m_pTarget->PrepareTarget(m_pSource, this));
    // Whatever already carries an output name now was not written by this transfer.
    m_preexisting.clear();
    m_writtenFiles = m_outputFiles;
    for (const auto& file : m_outputFiles) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            m_preexisting.push_back(file);
    }
    if (FAILED(hr))
        return hr;
    hr = Trace(m_bAudioOnly ? "BuildAudioGraph" : "BuildVideoGraph",
               m_bAudioOnly ? m_pSource->BuildAudioGraph(m_pTarget, this)
                            : m_pSource->BuildVideoGraph(m_pTarget, this));
    if (FAILED(hr))
        return hr;
    if (!NoteExpectedStreams())
        return Trace("no audio", kErrNoAudio);
    if (FAILED(hr = Trace("target CompleteGraph", m_pTarget->CompleteGraph(m_pSource, this))))
        return hr;
    if (FAILED(hr = Trace("source CompleteGraph", m_pSource->CompleteGraph(m_pTarget, this))))
        return hr;
    if (FAILED(hr = Trace("WriteOutputsAside", WriteOutputsAside())))
        return hr;
    ComPtr<IMediaFilter> filter;
    ComPtr<IMediaControl> control;
    if (FAILED(m_pGraph.As(filter)) || FAILED(m_pGraph.As(control)))
        return E_FAIL;
    if (FAILED(hr = filter->SetSyncSource(nullptr)))
        return hr;
    return Trace("Run", control->Run());
}

bool CTranscodeTask::Start() {
    CWaitCursor wait;
    m_bFailed = false;
    m_bCompleted = false;
    m_strFailure.clear();
    const HRESULT hr = BuildAndRun();
    if (SUCCEEDED(hr))
        return true;
    if (hr == kErrNoAudio)
        Fail(hr, m_strSourcePath, NoAudioReason());
    else
        Fail(hr);
    return false;
}

void CTranscodeTask::StopGraph() {
    if (!m_pGraph)
        return;
    if (auto control = m_pGraph.As<IMediaControl>())
        control->Stop();
}

void CTranscodeTask::DeleteOutputs() {
    // A partial file is this task's own, even when an earlier run of the same file left it.
    for (std::size_t i = 0; i < m_writtenFiles.size() && i < m_outputFiles.size(); ++i) {
        std::error_code ec;
        if (m_writtenFiles[i] != m_outputFiles[i] && std::filesystem::is_regular_file(m_writtenFiles[i], ec))
            std::filesystem::remove(m_writtenFiles[i], ec);
    }
    for (const auto& file : m_outputFiles) {
        if (std::find(m_preexisting.begin(), m_preexisting.end(), file) != m_preexisting.end())
            continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            std::filesystem::remove(file, ec);
    }
}

HRESULT CTranscodeTask::WriteOutputsAside() {
    ComPtr<IEnumFilters> filters;
    HRESULT hr = m_pGraph->EnumFilters(&filters);
    if (FAILED(hr))
        return hr;
    for (;;) {
        ComPtr<IBaseFilter> f;
        ULONG fetched = 0;
        if (filters->Next(1, &f, &fetched) != S_OK || fetched == 0)
            return S_OK;
        auto sink = f.As<IFileSinkFilter>();
        LPOLESTR name = nullptr;
        if (!sink || FAILED(sink->GetCurFile(&name, nullptr)) || !name)
            continue;
        const std::string file = core::Utf16ToUtf8(name);
        CoTaskMemFree(name);
        const auto at = std::find(m_outputFiles.begin(), m_outputFiles.end(), file);
        if (at == m_outputFiles.end())
            continue;
        const std::string partial = PartialOutputName(file);
        if (FAILED(hr = sink->SetFileName(core::Utf8ToUtf16(partial).c_str(), nullptr)))
            return hr;
        m_writtenFiles[std::size_t(at - m_outputFiles.begin())] = partial;
    }
}

int CTranscodeTask::CommitOutputs(std::string& file) {
    for (std::size_t i = 0; i < m_outputFiles.size(); ++i) {
        if (m_writtenFiles[i] == m_outputFiles[i])
            continue;
        if (const int err = CommitPartialOutput(m_writtenFiles[i], m_outputFiles[i])) {
            file = m_outputFiles[i];
            return err;
        }
        // Renamed: it is the final file now, deleted with the others should a later one fail.
        m_writtenFiles[i] = m_outputFiles[i];
    }
    return 0;
}

bool CTranscodeTask::NoteExpectedStreams() {
    m_bExpectAudio = m_pAudioInputPin && IsPinConnected(m_pAudioInputPin);
    m_bExpectVideo = false;
    if (m_pVideoInputPin && IsPinConnected(m_pVideoInputPin)) {
        ComPtr<IBaseFilter> sink = GetPinFilter(m_pVideoInputPin);
        CLSID clsid{};
        // The sound-only formats take the video into the discarding File Render Filter.
        m_bExpectVideo = !sink || FAILED(sink->GetClassID(&clsid)) || clsid != CLSID_FileRenderFilter;
    }
    return m_bExpectAudio || m_bExpectVideo;
}

bool CTranscodeTask::OutputsAreSound() {
    for (const auto& file : m_writtenFiles) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0 || ec)
            return false;
    }
    if (!m_bExpectVideo && !m_bExpectAudio)
        return true;
    // The streams may be spread over the files (an elementary video file beside a WAV file).
    bool video = false;
    bool audio = false;
    for (const auto& file : m_writtenFiles) {
        // A PCM WAV file is read by its header and sizes, without opening a decoder over it.
        if (const WaveOutputState wave = CheckWaveOutput(file); wave != WaveOutputState::NotPlainWave) {
            if (wave == WaveOutputState::Damaged)
                return false;
            audio = true;
            continue;
        }
        ComPtr<IMediaInfo> info;
        if (FAILED(CoCreateInstance(CLSID_MediaInfoObject, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaInfo,
                                    info.GetVoidAddress())))
            return true; // nothing here reads media: existing, non-empty files are all we can know
        const std::u16string wide = core::Utf8ToUtf16(file);
        BSTR path = SysAllocString(wide.c_str());
        VARIANT_BOOL v = VARIANT_FALSE;
        VARIANT_BOOL a = VARIANT_FALSE;
        if (SUCCEEDED(info->Open(path)) && SUCCEEDED(info->HasStreams(&v, &a))) {
            video = video || v == VARIANT_TRUE;
            audio = audio || a == VARIANT_TRUE;
        }
        SysFreeString(path);
    }
    return (!m_bExpectVideo || video) && (!m_bExpectAudio || audio);
}

void CTranscodeTask::ReleaseGraph() {
    m_pTimeGrabber = nullptr;
    m_pSeeking = nullptr;
    m_pVideoInputPin = nullptr;
    m_pAudioInputPin = nullptr;
    m_pGraph = nullptr;
}

void CTranscodeTask::Fail(HRESULT hr, const std::string& file, const std::string& reason) {
    m_bFailed = true;
    m_strFailure = reason.empty() ? DescribeTransferFailure(hr, m_strSourcePath, m_strOutputPath)
                                  : (file.empty() ? m_strSourcePath : file) + ": " + reason;
    StopGraph();
    // The graph holds the writers' files open until it is gone.
    ReleaseGraph();
    DeleteOutputs();
    ShowTransferError(m_strFailure);
}

void CTranscodeTask::Stop() {
    if (m_commit.valid()) {
        // The run has ended: the commit is let finish, and what it could not commit goes.
        if (m_commit.get() == 0)
            m_bCompleted = true;
        else
            DeleteOutputs();
        return;
    }
    if (!m_pGraph)
        return;
    auto control = m_pGraph.As<IMediaControl>();
    if (!control)
        return;
    control->Stop();
    m_pTimeGrabber = nullptr;
    m_pSeeking = nullptr;
    m_pVideoInputPin = nullptr;
    m_pAudioInputPin = nullptr;
    m_pGraph = nullptr;
    if (!m_bCompleted)
        DeleteOutputs();
}

bool CTranscodeTask::FinishOutputs() {
    if (m_bCommitBeside) {
        // The writers have closed their files: the graph goes, and the sync to the disc runs
        // while the next task starts.
        ReleaseGraph();
        m_commit = std::async(std::launch::async, [this] { return CommitOutputs(m_strCommitFile); });
        return true;
    }
    std::string file;
    if (const int err = CommitOutputs(file)) {
        const HRESULT hr = HResultFromRenameError(err);
        Fail(hr, file, FailureReasonText(hr));
        return false;
    }
    m_bCompleted = true;
    return false;
}

bool CTranscodeTask::PollCommit(std::chrono::milliseconds wait) {
    if (m_commit.wait_for(wait) != std::future_status::ready)
        return true;
    if (const int err = m_commit.get()) {
        const HRESULT hr = HResultFromRenameError(err);
        Fail(hr, m_strCommitFile, FailureReasonText(hr));
        return false;
    }
    m_bCompleted = true;
    return false;
}

bool CTranscodeTask::Poll() {
    if (m_commit.valid())
        return PollCommit(std::chrono::milliseconds(0));
    if (!m_pGraph) {
        // A task without a graph never completed: nothing to announce.
        if (!m_bCompleted)
            m_bFailed = true;
        return false;
    }
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    if (FAILED(m_pGraph.As(control)) || FAILED(m_pGraph.As(events))) {
        Fail(E_FAIL);
        return false;
    }
    OAFilterState state = State_Running;
    const HRESULT stateHr = control->GetState(10, &state);
    for (;;) {
        long code = 0;
        LONG_PTR p1 = 0;
        LONG_PTR p2 = 0;
        if (FAILED(events->GetEvent(&code, &p1, &p2, 0)))
            break;
        events->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE) {
            // Stop returns once every writer has closed its file, so the output is complete
            // before anyone hears of the finished task.
            control->Stop();
            if (!OutputsAreSound()) {
                Fail(E_FAIL, m_strOutputPath, UnreadableOutputReason());
                return false;
            }
            return FinishOutputs();
        }
        if (code == EC_ERRORABORT || code == EC_USERABORT) {
            Trace(code == EC_ERRORABORT ? "EC_ERRORABORT" : "EC_USERABORT", HRESULT(p1));
            Fail(code == EC_ERRORABORT ? HRESULT(p1) : E_ABORT);
            return false;
        }
    }
    if (SUCCEEDED(stateHr) && state == State_Stopped) {
        // Stopped without completing: the output is not a finished file.
        Fail(E_FAIL);
        return false;
    }
    SetThreadExecutionState(ES_SYSTEM_REQUIRED);
    return true;
}

void CTranscodeTask::WaitForEnd(std::chrono::milliseconds timeout) {
    if (m_commit.valid()) {
        m_commit.wait_for(timeout);
        return;
    }
    ComPtr<IMediaEvent> events;
    if (!m_pGraph || FAILED(m_pGraph.As(events)))
        return; // ended (or never ran): the next Poll says so at once
    // Completion, an error abort or a user abort wakes the wait; the events stay queued for Poll.
    long code = 0;
    events->WaitForCompletion(long(timeout.count()), &code);
}

float CTranscodeTask::GetProgress() {
    if (m_commit.valid())
        return 1.0f;
    if (!m_pGraph)
        return 0;
    ComPtr<IMediaSeeking> seeking = m_pSeeking;
    if (!seeking)
        seeking = m_pGraph.As<IMediaSeeking>();
    if (!seeking)
        return 0;
    if (m_llDuration == -1) {
        LONGLONG duration = 0;
        if (FAILED(seeking->GetDuration(&duration)))
            return kProgressIndeterminate;
        m_llDuration = duration;
    }
    DWORD caps = 0;
    seeking->GetCapabilities(&caps);
    LONGLONG position = 0;
    if (m_pTimeGrabber) {
        if (FAILED(m_pTimeGrabber->GetTime(&position)))
            return kProgressIndeterminate;
    } else {
        if (!(caps & AM_SEEKING_CanGetCurrentPos))
            return 0;
        // The source's position runs ahead of what the writers have: reaching the stop
        // position is not the end of the transfer, so the graph is left to complete by itself.
        if (FAILED(seeking->GetCurrentPosition(&position)))
            return 0;
    }
    if (m_llDuration < 1)
        return kProgressIndeterminate;
    const double fraction = double(position) / double(m_llDuration);
    return float(std::clamp(fraction, 0.0, 1.0));
}
