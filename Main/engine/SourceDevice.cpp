// The default source side: reader, demultiplexer and decoders connected to the target's encoder
// input pins, the selected duration and the task creation.
#include "engine/SourceDevice.h"

#include "engine/DevicePage.h"
#include "engine/FilterLibraryInterfaces.h"
#include "engine/GraphHelpers.h"
#include "engine/MediaKind.h"
#include "engine/OutputName.h"
#include "engine/StringTable.h"
#include "engine/TargetDevice.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "IMediaInfo.h"
#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

#include <set>

namespace {

constexpr GUID kClsidMp4Demux = MakeGuid("2A55FF12-1657-41D7-9D2D-A2CDC6978FF2");
constexpr GUID kClsidMpegDemux = MakeGuid("136DCBF5-3874-4B70-AE3E-15997D6334F7");
constexpr GUID kClsidH264Decoder = MakeGuid("96B9D0ED-8D13-4171-A983-B84D88D627BE");
constexpr GUID kClsidMpeg4Decoder = MakeGuid("FC86AD6C-894A-44E9-A283-4B5A9DD6CA65");
constexpr GUID kClsidMpeg2Decoder = MakeGuid("BC4EB321-771F-4E9F-AF67-37C631ECA106");

bool IsHttpAddress(const std::string& path) {
    return path.compare(0, 7, "http://") == 0;
}

// A reader for the path: the HTTP reader for an address, else the given class.
HRESULT AddReader(IGraphBuilder* graph, const std::string& path, const GUID& fileClsid,
                  ComPtr<IBaseFilter>& reader) {
    HRESULT hr = CreateFilter(IsHttpAddress(path) ? CLSID_HttpReader : fileClsid, reader);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = graph->AddFilter(reader, nullptr)))
        return hr;
    auto source = reader.As<IFileSourceFilter>();
    if (!source)
        return E_NOINTERFACE;
    const std::u16string wide = core::Utf8ToUtf16(path);
    return source->Load(wide.c_str(), nullptr);
}

// Every filter upstream of pin's filter, that filter included.
std::set<IBaseFilter*> UpstreamFilters(IPin* pin, std::vector<ComPtr<IBaseFilter>>& keep) {
    std::set<IBaseFilter*> seen;
    std::vector<ComPtr<IBaseFilter>> pending;
    if (auto f = GetPinFilter(pin))
        pending.push_back(f);
    while (!pending.empty()) {
        ComPtr<IBaseFilter> f = pending.back();
        pending.pop_back();
        if (!seen.insert(f.Get()).second)
            continue;
        keep.push_back(f);
        ComPtr<IEnumPins> pins;
        if (FAILED(f->EnumPins(&pins)))
            continue;
        for (;;) {
            ComPtr<IPin> p;
            ULONG fetched = 0;
            if (pins->Next(1, &p, &fetched) != S_OK || fetched == 0)
                break;
            PIN_DIRECTION dir = PINDIR_OUTPUT;
            if (FAILED(p->QueryDirection(&dir)) || dir != PINDIR_INPUT)
                continue;
            ComPtr<IPin> other;
            if (SUCCEEDED(p->ConnectedTo(&other)) && other)
                if (auto up = GetPinFilter(other))
                    pending.push_back(up);
        }
    }
    return seen;
}

} // namespace

HRESULT CSourceDevice::BuildAudioGraph(CTargetDevice*, CTranscodeTask* task) {
    if (!task)
        return E_POINTER;
    const std::string path = task->GetSourcePath();
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    ComPtr<IBaseFilter> source;
    HRESULT hr;
    if (IsHttpAddress(path)) {
        hr = AddReader(graph, path, CLSID_HttpReader, source);
    } else {
        const std::u16string wide = core::Utf8ToUtf16(path);
        hr = graph->AddSourceFilter(wide.c_str(), nullptr, &source);
    }
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> out;
    hr = GetPinByMajorType(source, PINDIR_OUTPUT, MEDIATYPE_Audio, &out);
    if (FAILED(hr))
        hr = GetPinByMajorType(source, PINDIR_OUTPUT, MEDIATYPE_Stream, &out);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> audioIn;
    if (FAILED(task->GetAudioInputPin(&audioIn)))
        return E_FAIL;
    if (FAILED(hr = graph->Connect(out, audioIn)))
        return hr;
    FindSeekingPin(out, task);
    return S_OK;
}

HRESULT CSourceDevice::BuildVideoGraph(CTargetDevice*, CTranscodeTask* task) {
    if (!task)
        return E_POINTER;
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    ComPtr<IPin> videoOut;
    HRESULT hr = BuildVideoSourceChain(task, videoOut);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> videoIn;
    ComPtr<IPin> audioIn;
    if (FAILED(task->GetVideoInputPin(&videoIn)) || FAILED(task->GetAudioInputPin(&audioIn)))
        return E_FAIL;
    if (FAILED(hr = graph->Connect(videoOut, videoIn)))
        return hr;
    FindSeekingPin(videoOut, task);
    SetH264DecoderParameters(task);

    // Audio comes only from the source's own chain: unconnected audio outputs of the filters
    // upstream of the target's video input (the connection may have put a splitter and a decoder
    // after videoOut). The target's encoders (added before the source) are never upstream of it,
    // so their outputs cannot be wired back into their own inputs.
    ComPtr<IPin> videoPeer;
    if (FAILED(videoIn->ConnectedTo(&videoPeer)) || !videoPeer)
        videoPeer = videoOut;
    std::vector<ComPtr<IBaseFilter>> keep;
    const std::set<IBaseFilter*> upstream = UpstreamFilters(videoPeer, keep);
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(&filters)))
        return S_OK;
    for (;;) {
        ComPtr<IBaseFilter> f;
        ULONG fetched = 0;
        if (filters->Next(1, &f, &fetched) != S_OK || fetched == 0)
            break;
        if (!upstream.count(f.Get()))
            continue;
        for (int index = 0;; ++index) {
            ComPtr<IPin> audioOut;
            if (FAILED(GetPinByMajorType(f, PINDIR_OUTPUT, MEDIATYPE_Audio, &audioOut, index)))
                break;
            if (IsPinConnected(audioOut))
                continue;
            if (SUCCEEDED(graph->Connect(audioOut, audioIn)))
                return S_OK;
            break;
        }
    }
    return S_OK;
}

HRESULT CSourceDevice::BuildVideoSourceChain(CTranscodeTask* task, ComPtr<IPin>& videoOut) {
    IGraphBuilder* graph = task->GetGraph();
    ComPtr<IBaseFilter> reader;
    HRESULT hr = AddReader(graph, task->GetSourcePath(), CLSID_AsyncReader, reader);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> streamPin;
    if (FAILED(GetPinByMajorType(reader, PINDIR_OUTPUT, MEDIATYPE_Stream, &streamPin)))
        return AddDefaultSource(task, videoOut);
    ComPtr<IPin> demuxVideo;
    if (FAILED(AddDemultiplexer(task, kClsidMp4Demux, streamPin, demuxVideo)) &&
        FAILED(AddDemultiplexer(task, kClsidMpegDemux, streamPin, demuxVideo)))
        return AddDefaultSource(task, videoOut);
    for (const GUID& decoder : {kClsidH264Decoder, kClsidMpeg4Decoder, kClsidMpeg2Decoder})
        if (SUCCEEDED(AddVideoDecoder(task, decoder, demuxVideo, videoOut)))
            return S_OK;
    return AddDefaultSource(task, videoOut);
}

namespace {

HRESULT AddConnectedFilter(IGraphBuilder* graph, const GUID& clsid, const char16_t* name, IPin* upstream,
                           const GUID& outType, ComPtr<IPin>& out) {
    ComPtr<IBaseFilter> filter;
    HRESULT hr = CreateFilter(clsid, filter);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = graph->AddFilter(filter, name)))
        return hr;
    ComPtr<IPin> in;
    if (FAILED(GetPinByMajorType(filter, PINDIR_INPUT, GUID_NULL, &in)) ||
        FAILED(graph->ConnectDirect(upstream, in, nullptr)) ||
        FAILED(GetPinByMajorType(filter, PINDIR_OUTPUT, outType, &out))) {
        if (in && IsPinConnected(in)) {
            graph->Disconnect(upstream);
            graph->Disconnect(in);
        }
        graph->RemoveFilter(filter);
        return E_FAIL;
    }
    return S_OK;
}

} // namespace

HRESULT CSourceDevice::AddDemultiplexer(CTranscodeTask* task, const GUID& clsid, IPin* streamPin,
                                        ComPtr<IPin>& videoPin) {
    return AddConnectedFilter(task->GetGraph(), clsid, u"Demultiplexer", streamPin, MEDIATYPE_Video,
                              videoPin);
}

HRESULT CSourceDevice::AddVideoDecoder(CTranscodeTask* task, const GUID& clsid, IPin* videoPin,
                                       ComPtr<IPin>& decodedPin) {
    return AddConnectedFilter(task->GetGraph(), clsid, u"Video Decoder", videoPin, MEDIATYPE_Video,
                              decodedPin);
}

HRESULT CSourceDevice::AddDefaultSource(CTranscodeTask* task, ComPtr<IPin>& pin) {
    ComPtr<IBaseFilter> source;
    const std::u16string wide = core::Utf8ToUtf16(task->GetSourcePath());
    HRESULT hr = task->GetGraph()->AddSourceFilter(wide.c_str(), nullptr, &source);
    if (FAILED(hr))
        return hr;
    hr = GetPinByMajorType(source, PINDIR_OUTPUT, MEDIATYPE_Video, &pin);
    if (FAILED(hr))
        hr = GetPinByMajorType(source, PINDIR_OUTPUT, MEDIATYPE_Stream, &pin);
    return hr;
}

double CSourceDevice::GetSelectedDuration() {
    std::vector<std::string> files;
    if (m_pPage)
        m_pPage->GetSelectedFiles(files);
    double total = 0;
    for (const auto& file : files) {
        ComPtr<IMediaInfo> info;
        if (FAILED(CoCreateInstance(CLSID_MediaInfoObject, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaInfo,
                                    info.GetVoidAddress())))
            continue;
        const std::u16string wide = core::Utf8ToUtf16(file);
        BSTR path = SysAllocString(wide.c_str());
        double seconds = 0;
        if (SUCCEEDED(info->Open(path)) && SUCCEEDED(info->GetDuration(&seconds)) && seconds > 0)
            total += seconds;
        SysFreeString(path);
    }
    return total;
}

bool CSourceDevice::CreateTasks(TaskList& taskList, CTargetDevice* target,
                                const std::vector<std::string>* files) {
    if (!target || !target->CheckTransfer(this))
        return false;
    std::vector<std::string> items;
    if (files) {
        items = *files;
    } else if (m_pPage) {
        m_pPage->GetSelectedFiles(items);
        m_pPage->ClearSelection();
    }
    std::vector<std::string> video;
    std::vector<std::string> audio;
    GetSupportedExtensions(video, audio);
    for (const auto& item : items) {
        const int kind = GetMediaKind(item, video, audio);
        if (kind == MEDIAKIND_UNSUPPORTED) {
            UI().MessageBox(FormatText(LoadStringText(300), {item}), MessageIcon::Error);
            continue;
        }
        const std::string name = MakeSafeFileName(TaskNameFromPath(item));
        taskList.push_back(
            std::make_unique<CTranscodeTask>(this, target, name, item, kind == MEDIAKIND_AUDIO));
    }
    return true;
}
