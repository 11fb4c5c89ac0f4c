// Slide show source device: the list, its file and its times.
#include "devices/SlideShowSrcDev.h"

#include "engine/DeviceIds.h"
#include "engine/GraphHelpers.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "editing/StillPicture.h"
#include "mediagraph/MediaType.h"

#include "system/KnownFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kWidth = 720, kHeight = 576, kFramesPerSecond = 25;
constexpr int kSampleRate = 48000, kChannels = 2, kBits = 16;

ComPtr<IAMTimelineObj> NewNode(IAMTimeline* timeline, TIMELINE_MAJOR_TYPE type) {
    ComPtr<IAMTimelineObj> node;
    if (FAILED(timeline->CreateEmptyNode(node.GetAddressOf(), type)))
        return nullptr;
    return node;
}

// A group's video type: 32-bit RGB, bottom-up, uncompressed.
mg::CMediaType VideoGroupType() {
    mg::CMediaType mt(MEDIATYPE_Video);
    mt.SetSubtype(MEDIASUBTYPE_RGB32);
    mt.SetTemporalCompression(false);
    mt.SetFormatType(FORMAT_VideoInfo);
    VIDEOINFOHEADER vih{};
    vih.AvgTimePerFrame = 10000000 / kFramesPerSecond;
    vih.bmiHeader.biSize = 40;
    vih.bmiHeader.biWidth = kWidth;
    vih.bmiHeader.biHeight = kHeight;
    vih.bmiHeader.biPlanes = 1;
    vih.bmiHeader.biBitCount = 32;
    vih.bmiHeader.biCompression = BI_RGB;
    vih.bmiHeader.biSizeImage = DWORD(kWidth * 4 * kHeight);
    mt.SetFormat(&vih, sizeof vih);
    mt.SetSampleSize(vih.bmiHeader.biSizeImage);
    return mt;
}

mg::CMediaType AudioGroupType() {
    mg::CMediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
    mt.SetFormatType(FORMAT_WaveFormatEx);
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = 1;
    wfx.nChannels = kChannels;
    wfx.nSamplesPerSec = kSampleRate;
    wfx.wBitsPerSample = kBits;
    wfx.nBlockAlign = WORD(kChannels * kBits / 8);
    wfx.nAvgBytesPerSec = DWORD(wfx.nBlockAlign) * kSampleRate;
    mt.SetFormat(&wfx, sizeof wfx);
    mt.SetSampleSize(wfx.nBlockAlign);
    return mt;
}

// A group with one composite holding one track; the track is returned.
ComPtr<IAMTimelineObj> AddGroupTrack(IAMTimeline* timeline, mg::CMediaType& type, double fps) {
    ComPtr<IAMTimelineObj> groupNode = NewNode(timeline, TIMELINE_MAJOR_TYPE_GROUP);
    auto group = ComPtr<IUnknown>(groupNode).As<IAMTimelineGroup>();
    if (!group || FAILED(group->SetMediaType(&type)))
        return nullptr;
    if (fps > 0 && FAILED(group->SetOutputFPS(fps)))
        return nullptr;
    if (FAILED(timeline->AddGroup(groupNode)))
        return nullptr;
    ComPtr<IAMTimelineObj> trackNode = NewNode(timeline, TIMELINE_MAJOR_TYPE_TRACK);
    auto comp = ComPtr<IUnknown>(groupNode).As<IAMTimelineComp>();
    if (!trackNode || !comp || FAILED(comp->VTrackInsBefore(trackNode, -1)))
        return nullptr;
    return trackNode;
}

HRESULT AddSource(IAMTimeline* timeline, IAMTimelineObj* trackNode, const std::string& path,
                  LONGLONG start, LONGLONG stop, bool keepAspect) {
    ComPtr<IAMTimelineObj> node = NewNode(timeline, TIMELINE_MAJOR_TYPE_SOURCE);
    auto src = ComPtr<IUnknown>(node).As<IAMTimelineSrc>();
    auto track = ComPtr<IUnknown>(trackNode).As<IAMTimelineTrack>();
    if (!src || !track)
        return E_FAIL;
    HRESULT hr = src->SetMediaTimes(0, stop - start);
    if (SUCCEEDED(hr))
        hr = node->SetStartStop(start, stop);
    core::Bstr name = core::Bstr::FromUtf8(path);
    if (SUCCEEDED(hr))
        hr = src->SetMediaName(name);
    if (SUCCEEDED(hr) && keepAspect)
        hr = src->SetStretchMode(RESIZEF_PRESERVEASPECTRATIO);
    if (SUCCEEDED(hr))
        hr = track->SrcAdd(node);
    return hr;
}

} // namespace

CSlideShowSrcDev::CSlideShowSrcDev(CQuenlixDoc* doc, std::string filePath)
    : CSourceDevice(doc), m_strFilePath(filePath.empty() ? DefaultFilePath() : std::move(filePath)) {
    m_strName = LoadStringText(289);
    m_nIcon = 387;
    m_guid = DEVICEID_SLIDESHOW_SOURCE;
    LoadSlideShow(m_strFilePath);
}

CSlideShowSrcDev::~CSlideShowSrcDev() {
    // The page clears its hooks on this device when it goes, so it goes while the device is whole.
    SetPage(nullptr);
    // An empty show is written only over a file that was there and was read: a damaged file is
    // kept for its owner rather than replaced by nothing.
    std::error_code ec;
    const bool empty = m_slides.empty() && m_strAudioPath.empty();
    if (!empty || (std::filesystem::exists(m_strFilePath, ec) && !m_bUnreadFile))
        SaveSlideShow(m_strFilePath);
}

std::string CSlideShowSrcDev::DefaultFilePath() {
    char folder[MAX_PATH] = {};
    SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::string(folder) + "/Castrona/SlideShow.xml";
}

void CSlideShowSrcDev::UseFile(const std::string& path) {
    m_strFilePath = path;
    m_slides.clear();
    m_strAudioPath.clear();
    LoadSlideShow(path);
}

bool CSlideShowSrcDev::LoadSlideShow(const std::string& path) {
    SlideShowContent content;
    std::string error;
    std::error_code ec;
    if (!slideshow::ReadSlideShowFile(path, content, &error)) {
        if (path == m_strFilePath)
            m_bUnreadFile = std::filesystem::exists(path, ec);
        if (std::filesystem::exists(path, ec))
            UI().ShowError("No se pudo leer la presentación " + path + ": " + error, false);
        return false;
    }
    if (path == m_strFilePath)
        m_bUnreadFile = false;
    m_slides.clear();
    for (CSlideInfo& slide : content.slides) {
        if (!slide.path.empty() && std::filesystem::is_regular_file(slide.path, ec))
            m_slides.push_back(std::move(slide));
    }
    m_strAudioPath = std::move(content.audioPath);
    return true;
}

bool CSlideShowSrcDev::SaveSlideShow(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    SlideShowContent content{m_slides, m_strAudioPath};
    std::string error;
    if (slideshow::WriteSlideShowFile(path, content, &error))
        return true;
    UI().ShowError("No se pudo guardar la presentación en " + path + ": " + error, false);
    return false;
}

void CSlideShowSrcDev::InsertSlide(int position, CSlideInfo slide) {
    slide.duration = slideshow::ClampDuration(slide.duration);
    const bool names = position >= 0 && std::size_t(position) < m_slides.size();
    m_slides.insert(names ? m_slides.begin() + position + 1 : m_slides.begin(), std::move(slide));
}

void CSlideShowSrcDev::DeleteSlides(const std::set<int>& positions) {
    std::vector<CSlideInfo> kept;
    for (std::size_t i = 0; i < m_slides.size(); ++i)
        if (!positions.count(int(i)))
            kept.push_back(std::move(m_slides[i]));
    m_slides = std::move(kept);
}

std::int64_t CSlideShowSrcDev::SlideUnits(float seconds) {
    return std::int64_t(double(slideshow::ClampDuration(seconds)) * 10000000.0);
}

std::vector<std::pair<std::int64_t, std::int64_t>> CSlideShowSrcDev::SlideTimes() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> times;
    std::int64_t t = 0;
    for (const CSlideInfo& slide : m_slides) {
        const std::int64_t d = SlideUnits(slide.duration);
        times.emplace_back(t, t + d);
        t += d;
    }
    return times;
}

std::int64_t CSlideShowSrcDev::GetTotalLength() const {
    const auto times = SlideTimes();
    return times.empty() ? 0 : times.back().second;
}

double CSlideShowSrcDev::GetSelectedDuration() {
    double seconds = 0;
    for (const CSlideInfo& slide : m_slides)
        seconds += slide.duration;
    return seconds;
}

HRESULT CSlideShowSrcDev::BuildTimeline() {
    m_pRenderEngine = nullptr;
    m_pTimeline = nullptr;
    m_strBuildError.clear();
    if (m_slides.empty()) {
        m_strBuildError = "La presentación no tiene fotos.";
        return E_FAIL;
    }
    // Every picture is decoded once here: one that does not is named, never shown as black.
    for (const CSlideInfo& slide : m_slides) {
        if (FAILED(editing::CheckStillPicture(slide.path))) {
            m_strBuildError = "No se puede leer la foto " + slide.path + ": el archivo no existe o está dañado.";
            return E_FAIL;
        }
    }
    ComPtr<IAMTimeline> timeline;
    HRESULT hr = com::CreateInstance(CLSID_AMTimeline, timeline);
    if (FAILED(hr) || !timeline) {
        m_strBuildError = "No se pudo crear la línea de tiempo de la presentación.";
        return FAILED(hr) ? hr : E_FAIL;
    }
    mg::CMediaType videoType = VideoGroupType(), audioType = AudioGroupType();
    ComPtr<IAMTimelineObj> videoTrack = AddGroupTrack(timeline.Get(), videoType, kFramesPerSecond);
    ComPtr<IAMTimelineObj> audioTrack = AddGroupTrack(timeline.Get(), audioType, 0);
    if (!videoTrack || !audioTrack) {
        m_strBuildError = "No se pudo crear la línea de tiempo de la presentación.";
        return E_FAIL;
    }
    const auto times = SlideTimes();
    for (std::size_t i = 0; i < times.size() && SUCCEEDED(hr); ++i)
        hr = AddSource(timeline.Get(), videoTrack.Get(), m_slides[i].path, times[i].first, times[i].second, true);
    if (SUCCEEDED(hr) && !m_strAudioPath.empty())
        hr = AddSource(timeline.Get(), audioTrack.Get(), m_strAudioPath, 0, GetTotalLength(), false);
    if (FAILED(hr)) {
        m_strBuildError = "No se pudo crear la línea de tiempo de la presentación.";
        return hr;
    }
    ComPtr<IRenderEngine> engine;
    if (SUCCEEDED(hr = com::CreateInstance(CLSID_RenderEngine, engine)))
        hr = engine->SetTimelineObject(timeline.Get());
    if (SUCCEEDED(hr))
        hr = engine->SetRenderRange(0, GetTotalLength());
    if (SUCCEEDED(hr))
        hr = engine->ConnectFrontEnd();
    if (FAILED(hr)) {
        if (engine)
            engine->ScrapIt();
        m_strBuildError = m_strAudioPath.empty()
                              ? "No se pudo preparar la presentación."
                              : "No se pudo preparar la presentación con el sonido " + m_strAudioPath + ".";
        return hr;
    }
    m_pTimeline = std::move(timeline);
    m_pRenderEngine = std::move(engine);
    return S_OK;
}

bool CSlideShowSrcDev::ShowPreview() {
    if (FAILED(BuildTimeline())) {
        UI().ShowError(m_strBuildError, false);
        return false;
    }
    ComPtr<IGraphBuilder> graph;
    HRESULT hr = m_pRenderEngine->RenderOutputPins();
    if (SUCCEEDED(hr))
        hr = m_pRenderEngine->GetFilterGraph(graph.GetAddressOf());
    const bool shown = SUCCEEDED(hr) && graph && m_previewDialog;
    if (shown)
        m_previewDialog(graph.Get());
    else
        UI().ShowError("La vista previa de la presentación no está disponible.", false);
    // The preview's graph goes with the dialog; a transfer builds its own.
    graph = nullptr;
    m_pRenderEngine->ScrapIt();
    m_pRenderEngine = nullptr;
    m_pTimeline = nullptr;
    return shown;
}

HRESULT CSlideShowSrcDev::BuildVideoGraph(CTargetDevice*, CTranscodeTask* task) {
    if (!task)
        return E_POINTER;
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    // The engine that made this task's graph.
    auto engineAt = std::find_if(m_taskEngines.begin(), m_taskEngines.end(), [&](const ComPtr<IRenderEngine>& e) {
        ComPtr<IGraphBuilder> own;
        return SUCCEEDED(e->GetFilterGraph(own.GetAddressOf())) && own.Get() == graph;
    });
    if (engineAt == m_taskEngines.end())
        return E_UNEXPECTED;
    // Once connected the graph holds what it needs; the engine (whose release would stop a
    // running graph) is let go while the graph is still stopped.
    ComPtr<IRenderEngine> engine = *engineAt;
    m_taskEngines.erase(engineAt);
    ComPtr<IPin> videoOut, audioOut, videoIn, audioIn;
    HRESULT hr = engine->GetGroupOutputPin(0, videoOut.GetAddressOf());
    if (SUCCEEDED(hr))
        hr = engine->GetGroupOutputPin(1, audioOut.GetAddressOf());
    if (FAILED(hr))
        return hr;
    task->GetVideoInputPin(videoIn.GetAddressOf());
    task->GetAudioInputPin(audioIn.GetAddressOf());
    if (!videoIn && !audioIn)
        return E_FAIL;
    if (audioIn && FAILED(hr = graph->Connect(audioOut, audioIn)))
        return hr;
    if (videoIn && FAILED(hr = graph->Connect(videoOut, videoIn)))
        return hr;
    FindSeekingPin(videoIn ? videoOut.Get() : audioOut.Get(), task);
    return S_OK;
}

bool CSlideShowSrcDev::CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>*) {
    if (m_slides.empty()) {
        UI().ShowError("La presentación no tiene fotos.", false);
        return false;
    }
    if (FAILED(BuildTimeline())) {
        UI().ShowError(m_strBuildError, false);
        return false;
    }
    ComPtr<IGraphBuilder> graph;
    if (FAILED(m_pRenderEngine->GetFilterGraph(graph.GetAddressOf())) || !graph) {
        UI().ShowError("No se pudo preparar la presentación.", false);
        return false;
    }
    taskList.push_back(std::make_unique<CTranscodeTask>(this, target, LoadStringText(289), m_strFilePath, false,
                                                        graph.Get()));
    m_taskEngines.push_back(std::move(m_pRenderEngine));
    m_pTimeline = nullptr;
    return true;
}
