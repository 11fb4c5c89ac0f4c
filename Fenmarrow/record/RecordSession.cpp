// The recording thread, the recording dialog's steps and the insertion of the recording.
#include "RecordSession.h"

#include "common/TimeString.h"
#include "com/Com.h"
#include "core/Automation.h"
#include "registry/ProfileSettings.h"
#include "system/KnownFolders.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace fenmarrow {

HRESULT CreateRecorderByClass(IAudioRecorder** recorder) {
    return CoCreateInstance(CLSID_AudioRecorder, nullptr, CLSCTX_ALL, uuidof<IAudioRecorder>(),
                            reinterpret_cast<void**>(recorder));
}

void RecordThreadProc(std::shared_ptr<RECORDSTATE> s) {
    struct Finished {
        RECORDSTATE& s;
        ~Finished() { s.finished = true; }
    } finished{*s};
    ComPtr<IAudioRecorder> recorder;
    HRESULT hr = s->createRecorder ? s->createRecorder(recorder.GetAddressOf()) : E_FAIL;
    if (FAILED(hr) || !recorder) {
        s->result = FAILED(hr) ? hr : E_FAIL;
        return;
    }
    recorder->SetFormat(s->sampleRate, s->channels, s->bitsPerSample);
    recorder->SelectInput(s->inputDevice);
    auto buffer = ComPtr<IUnknown>(recorder.Get()).As<IAudioBuffer>();
    if (!buffer || !s->writer) {
        s->result = E_NOINTERFACE;
        return;
    }
    SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, 1024);
    struct Free {
        SAFEARRAY*& a;
        ~Free() { SafeArrayDestroy(a); }
    } free{block};
    s->writer->SetFormat(s->sampleRate, s->channels);
    if (FAILED(hr = buffer->StartCapture()) || FAILED(hr = s->writer->Start())) {
        buffer->StopCapture();
        s->result = hr;
        return;
    }
    while (!s->stop) {
        if (FAILED(hr = buffer->ReadBlock(0, 0, &block)))
            break;
        LONG hi = -1;
        SafeArrayGetUBound(block, 1, &hi);
        const long count = long(hi + 1);
        void* data = nullptr;
        float p0 = 0, p1 = 0;
        if (count > 0 && SUCCEEDED(SafeArrayAccessData(block, &data))) {
            const float* v = static_cast<const float*>(data);
            for (long i = 0; i < count; ++i) {
                const float a = std::fabs(v[i]);
                if (s->channels == 2 && i % 2 == 1)
                    p1 = std::max(p1, a);
                else
                    p0 = std::max(p0, a);
            }
            SafeArrayUnaccessData(block);
        }
        {
            std::lock_guard lock(s->peakLock);
            s->peak0 = p0;
            s->peak1 = s->channels == 2 ? p1 : p0;
        }
        if (s->record) {
            s->samplesRecorded += count / s->channels;
            if (FAILED(hr = s->writer->TakeBlock(block)))
                break;
        }
    }
    if (FAILED(hr))
        s->result = hr;
    buffer->StopCapture();
    auto discarding = s->discard ? s->writer.As<IAudioRecordWriter>() : ComPtr<IAudioRecordWriter>();
    if (discarding)
        discarding->Discard();
    else
        s->writer->Stop();
}

int PeakToMeter(float peak) {
    if (!(peak > 0))
        return -100;
    return std::max(-100, int(20.0 * std::log10(double(peak)))); // truncated toward zero
}

CRecordSession::CRecordSession(IAudioDevice* writer, long sampleRate, short channels, short bits,
                               std::function<HRESULT(IAudioRecorder**)> createRecorder)
    : state_(std::make_shared<RECORDSTATE>()) {
    state_->writer = writer;
    state_->sampleRate = sampleRate;
    state_->channels = channels;
    state_->bitsPerSample = bits;
    state_->createRecorder = std::move(createRecorder);
}

CRecordSession::~CRecordSession() {
    if (thread_.joinable()) { // closed without "Conservar": nothing is kept
        state_->discard = true;
        state_->stop = true;
        if (state_->finished)
            thread_.join();
        else
            thread_.detach(); // it holds its own reference to the state
    }
}

void CRecordSession::Start() {
    state_->result = S_OK;
    state_->stop = state_->record = state_->finished = state_->discard = false;
    state_->samplesRecorded = 0;
    thread_ = std::thread(RecordThreadProc, state_);
}

CRecordSession::Tick CRecordSession::OnTimer() {
    Tick t;
    if (FAILED(state_->result.load())) {
        t.failed = true;
        return t;
    }
    {
        std::lock_guard lock(state_->peakLock);
        t.meter0 = PeakToMeter(state_->peak0);
        t.meter1 = PeakToMeter(state_->peak1);
    }
    CTimeString time;
    time.SetFormat(0, state_->sampleRate, 4, 1);
    time.Format(state_->samplesRecorded);
    t.elapsed = time.Text();
    return t;
}

bool CRecordSession::Finish(bool keep) {
    if (!keep)
        state_->discard = true;
    state_->stop = true;
    if (!thread_.joinable())
        return true;
    if (FAILED(state_->result.load()) && !state_->finished) {
        state_->discard = true;
        thread_.detach();
        return false;
    }
    for (int waited = 0; !state_->finished && waited < kFinishWaitMs; waited += 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!state_->finished) {
        state_->discard = true; // too late to keep: nothing is inserted from it
        thread_.detach();
        return false;
    }
    thread_.join();
    return true;
}

std::string MusicFolder() {
    char path[MAX_PATH] = {};
    SHGetFolderPath(nullptr, CSIDL_MYMUSIC | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

RecordFormat DefaultRecordFormat(const std::string& folder) {
    registry::ProfileSettings profile("Pellix", "Fenmarrow");
    RecordFormat f;
    f.sampleRate = long(profile.GetProfileInt("RecordFormatDlg", "SampleRate", 44100));
    f.bits = short(profile.GetProfileInt("RecordFormatDlg", "Resolution", 16));
    f.channels = short(profile.GetProfileInt("RecordFormatDlg", "Channels", 2));
    for (int n = 1;; ++n) {
        const std::string candidate = folder + "/Recording" + std::to_string(n) + ".wav";
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) {
            f.target = candidate;
            break;
        }
    }
    return f;
}

std::string CheckRecordFormat(const RecordFormat& f) {
    if (f.sampleRate < 1 || f.sampleRate > 512000)
        return "Escriba un número entero entre 1 y 512000.";
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return "la resolución debe ser 8, 16, 24 o 32 bits por muestra";
    if (f.channels != 1 && f.channels != 2)
        return "la grabación es mono (1) o estéreo (2)";
    if (f.target.empty())
        return "falta el archivo destino";
    return {};
}

HRESULT CreateRecordWriting(const RecordFormat& format, RecordWriting& out) {
    out = RecordWriting{};
    HRESULT hr = CoCreateInstance(CLSID_AudioCoreEngine, nullptr, CLSCTX_ALL, uuidof<IAudioCoreEngine>(),
                                  reinterpret_cast<void**>(out.engine.GetAddressOf()));
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_AudioRecordWriter, nullptr, CLSCTX_ALL, uuidof<IAudioRecordWriter>(),
                              reinterpret_cast<void**>(out.writer.GetAddressOf()));
    if (FAILED(hr)) {
        out = RecordWriting{};
        return hr;
    }
    auto engineDevice = ComPtr<IUnknown>(out.engine.Get()).As<IAudioDevice>();
    core::Bstr target = core::Bstr::FromUtf8(format.target);
    out.writer->SetBitsPerSample(format.bits);
    out.writer->SetTargetFile(target);
    out.writer->SetDevice(engineDevice.Get());
    out.device = ComPtr<IUnknown>(out.writer.Get()).As<IAudioDevice>();
    return out.device ? S_OK : E_NOINTERFACE;
}

HRESULT InsertRecording(IAudioCoreEngine* engine, ITimeline* timeline, ITimelineTrack* track, LONGLONG cursor,
                        const RecordFormat& format) {
    if (!engine || !timeline || !track)
        return E_POINTER;
    ComPtr<IUnknown> recorded;
    if (engine->GetDecodedAudio(recorded.GetAddressOf()) != 0 || !recorded)
        return S_FALSE;
    auto buffer = recorded.As<IAudioBuffer>();
    LONGLONG length = 0;
    if (!buffer || FAILED(buffer->GetLength(&length)))
        return S_FALSE;
    ComPtr<IAudioClip> clip;
    HRESULT hr = CoCreateInstance(CLSID_AudioClipObject, nullptr, CLSCTX_ALL, uuidof<IAudioClip>(),
                                  reinterpret_cast<void**>(clip.GetAddressOf()));
    if (FAILED(hr))
        return hr;
    const short sampleType = format.bits == 8    ? AUDIO_SAMPLE_8BIT
                             : format.bits == 24 ? AUDIO_SAMPLE_24BIT
                             : format.bits == 32 ? AUDIO_SAMPLE_FLOAT
                                                 : AUDIO_SAMPLE_16BIT;
    clip->SetFormat(format.sampleRate, format.channels, sampleType);
    core::Bstr empty(u"");
    clip->SetInfo(nullptr, empty);
    clip->CopyFrom(recorded.Get(), 0, length);
    clip->EndUpdate();
    ComPtr<IAudioSource> audio;
    if (FAILED(hr = com::CreateInstance(CLSID_AudioSource, audio)) || FAILED(hr = audio->Create(clip.Get())))
        return hr;
    core::Bstr path = core::Bstr::FromUtf8(format.target);
    audio->SetSourceFilename(path);
    auto source = ComPtr<IUnknown>(audio.Get()).As<ITimelineSource>();
    core::Bstr name = core::Bstr::FromUtf8("Grabar");
    if (FAILED(hr = timeline->InitChange(VARIANT_TRUE, name)))
        return hr;
    ULONGLONG handle = 0;
    hr = track->AddClip(cursor, source.Get(), &handle);
    timeline->CommitChange();
    return hr;
}

} // namespace fenmarrow
