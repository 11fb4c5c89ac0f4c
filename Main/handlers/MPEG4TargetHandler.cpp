// MPEG-4 family handler: profiles of the MP4 format, encoder and multiplexer configuration.
#include "handlers/MPEG4TargetHandler.h"

#include "handlers/CodecIds.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/GraphHelpers.h"
#include "engine/ModuleConfigCalls.h"
#include "engine/StringTable.h"

#include "IModuleConfig.h"
#include "mediagraph/Errors.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

using namespace handler_param;

CMPEG4TargetHandler::CMPEG4TargetHandler() {
    const GUID avc = CLSID_AvcEncoder;
    const GUID aac = CLSID_AacEncoder;
    AddProfile(10000, {avc, 0, 0, 0, 0, 4000}, {aac, 0, 128}, ExtraValues(2, 0, 0));
    AddProfile(10002, {avc, 2, 320, 240, -2997, 700}, {aac, 48000, 128}, ExtraValues(10, 0, 2));
    AddProfile(10003, {avc, 1, 320, 240, 0, 600}, {aac, 44100, 128}, ExtraValues(15, 0, 3));
    AddProfile(10004, {avc, 1, 480, 360, 0, 970}, {aac, 44100, 128}, ExtraValues(0, 0, 3));
    AddProfile(10011, {avc, 1, 1024, 768, 0, 2000}, {aac, 44100, 128}, ExtraValues(2, 0, 3));
    AddProfile(10005, {avc, 2, 1920, 1080, 2400, 15000}, {aac, 0, 160}, ExtraValues(5, 0, 0));
    AddProfile(10009, {avc, 2, 1024, 576, 0, 3000}, {aac, 0, 128}, ExtraValues(2, 0, 0));
    SelectProfile(0);
}

void CMPEG4TargetHandler::GetAudioCodec(int index, std::string& name, GUID& clsid) {
    if (index != 0)
        return;
    name = LoadStringText(10006);
    clsid = CLSID_AacEncoder;
}

void CMPEG4TargetHandler::GetFamilyVideoCodec(int index, std::string& name, GUID& clsid) {
    if (index == 0) {
        name = LoadStringText(10007);
        clsid = CLSID_AvcEncoder;
    } else if (index == 1) {
        name = LoadStringText(10008);
        clsid = CLSID_Mpeg4Part2Encoder;
    }
}

void CMPEG4TargetHandler::GetVideoCodec(int index, std::string& name, GUID& clsid) {
    GetFamilyVideoCodec(index, name, clsid);
}

const std::vector<int>& CMPEG4TargetHandler::AacBitrates() {
    static const std::vector<int> list = {6,  7,  8,  10,  12,  14,  16,  20,  24,  28,  32,  40,  48,  56,
                                          64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 1024};
    return list;
}

int CMPEG4TargetHandler::AacBitrateIndex(int kbps) {
    const auto& list = AacBitrates();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] >= kbps)
            return int(i);
    return 27;
}

void CMPEG4TargetHandler::GetAudioBitrates(std::vector<int>& rates) {
    rates.insert(rates.end(), AacBitrates().begin(), AacBitrates().end());
}

void CMPEG4TargetHandler::ReleaseFilters() {
    m_pVideoEncoder = nullptr;
    m_pAudioEncoder = nullptr;
    m_pGraph = nullptr;
}

HRESULT CMPEG4TargetHandler::Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                                     IPin** audioPin) {
    if (!videoPin || !audioPin)
        return E_POINTER;
    ReleaseFilters();
    m_strPath = outputPath;
    m_pGraph = graph;
    HRESULT hr = AddFilterByClsid(graph, m_video.encoder, u"Video Encoder", m_pVideoEncoder);
    if (FAILED(hr))
        return hr;
    if (auto sink = m_pVideoEncoder.As<IFileRenderer>())
        sink->SetMediaType(MEDIATYPE_Video, GUID_NULL);
    if (FAILED(hr = AddFilterByClsid(graph, m_audio.encoder, u"Audio Encoder", m_pAudioEncoder)))
        return hr;
    ComPtr<IPin> vin;
    ComPtr<IPin> ain;
    if (m_video.encoder == CLSID_FileRenderFilter)
        hr = GetSinkInputPin(m_pVideoEncoder, vin);
    else
        hr = GetPinByName(m_pVideoEncoder, u"In", vin);
    if (FAILED(hr) || FAILED(hr = GetPinByName(m_pAudioEncoder, u"In", ain)))
        return hr;
    *videoPin = vin.Detach();
    *audioPin = ain.Detach();
    return S_OK;
}

HRESULT CMPEG4TargetHandler::ConfigureVideoEncoder() {
    if (m_video.encoder == CLSID_FileRenderFilter)
        return S_OK;
    auto config = m_pVideoEncoder.As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    HRESULT hr;
    const GUID& apply = m_video.encoder == CLSID_Mpeg4Part2Encoder ? kMpeg4ApplyPreset : kAvcApplyPreset;
    if (FAILED(hr = SetModuleParamI4(config, kVideoPreset, GetExtraValue(0))) ||
        FAILED(hr = SetModuleParamI4(config, apply, 1)) || FAILED(hr = CommitModuleConfig(config)))
        return hr;
    if (FAILED(hr = SetModuleParamI4(config, kRateControl, 0)) ||
        FAILED(hr = SetModuleParamI4(config, kBitrate, m_video.bitrate * 1000)))
        return hr;
    return CommitModuleConfig(config);
}

HRESULT CMPEG4TargetHandler::ConfigureAudioEncoder() {
    auto config = m_pAudioEncoder.As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    HRESULT hr;
    if (FAILED(hr = RestoreModuleDefaults(config)) ||
        FAILED(hr = SetModuleParamI4(config, kBitrate, AacBitrateIndex(m_audio.bitrate))))
        return hr;
    return CommitModuleConfig(config);
}

HRESULT CMPEG4TargetHandler::ConfigureMultiplexer(IBaseFilter* multiplexer) {
    auto config = ComPtr<IBaseFilter>(multiplexer).As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    HRESULT hr;
    if (FAILED(hr = RestoreModuleDefaults(config)) ||
        FAILED(hr = SetModuleParamI4(config, kMp4MuxFirst, GetExtraValue(1))) ||
        FAILED(hr = SetModuleParamI4(config, kMp4MuxSecond, GetExtraValue(2))))
        return hr;
    return CommitModuleConfig(config);
}

HRESULT CMPEG4TargetHandler::CompleteGraph() {
    IGraphBuilder* graph = m_pGraph.Get();
    if (!graph || !m_pVideoEncoder || !m_pAudioEncoder)
        return E_FAIL;
    HRESULT hr;
    const bool discardVideo = m_video.encoder == CLSID_FileRenderFilter;
    if (!discardVideo) {
        ComPtr<IPin> vin;
        if (FAILED(hr = GetPinByName(m_pVideoEncoder, u"In", vin)) ||
            FAILED(hr = InsertVideoConverters(graph, vin)))
            return hr;
    }
    ComPtr<IPin> ain;
    if (FAILED(hr = GetPinByName(m_pAudioEncoder, u"In", ain)) || FAILED(hr = InsertResampler(graph, ain)))
        return hr;
    // The handheld console plays no MP4 without a sound track: a silent stereo one, as long as
    // the video, for a source without sound (a source of unknown length goes without).
    if (!discardVideo && GetExtraValue(2) == 2 && !IsPinConnected(ain)) {
        ComPtr<IPin> vin;
        LONGLONG length = 0;
        if (SUCCEEDED(GetPinByName(m_pVideoEncoder, u"In", vin)) &&
            SUCCEEDED(UpstreamDuration(vin, &length)) && FAILED(hr = ConnectSilence(graph, vin, ain)))
            return hr;
    }
    ComPtr<IBaseFilter> mux;
    if (FAILED(hr = AddFilterByClsid(graph, CLSID_Mp4Multiplexer, nullptr, mux)))
        return hr;
    if (FAILED(hr = ConfigureMultiplexer(mux)) || FAILED(hr = ConfigureAudioEncoder()) ||
        FAILED(hr = ConfigureVideoEncoder()))
        return hr;
    bool videoUsed = false;
    bool audioUsed = false;
    ComPtr<IPin> vin;
    if (FAILED(hr = discardVideo ? GetSinkInputPin(m_pVideoEncoder, vin)
                                 : GetPinByName(m_pVideoEncoder, u"In", vin)) ||
        FAILED(hr = RemoveUnusedEncoder(graph, m_pVideoEncoder, vin, videoUsed)))
        return hr;
    // The discarding sink feeds nothing into the file.
    if (discardVideo)
        videoUsed = false;
    if (FAILED(hr = RemoveUnusedEncoder(graph, m_pAudioEncoder, ain, audioUsed)))
        return hr;
    if (!videoUsed && !audioUsed)
        return VFW_E_NOT_CONNECTED;
    ComPtr<IPin> aout;
    ComPtr<IPin> vout;
    ComPtr<IPin> in0;
    ComPtr<IPin> in1;
    if (videoUsed) {
        if (FAILED(hr = GetPinByName(m_pVideoEncoder, u"Out", vout)) ||
            FAILED(hr = GetPinByName(mux, u"Input 0", in0)) ||
            FAILED(hr = graph->ConnectDirect(vout, in0, nullptr)))
            return hr;
    }
    if (audioUsed) {
        if (FAILED(hr = GetPinByName(m_pAudioEncoder, u"Out", aout)) ||
            FAILED(hr = GetPinByName(mux, videoUsed ? u"Input 1" : u"Input 0", in1)) ||
            FAILED(hr = graph->ConnectDirect(aout, in1, nullptr)))
            return hr;
    }
    ComPtr<IBaseFilter> writer;
    if (FAILED(hr = CreateFilter(CLSID_FileWriter, writer)))
        return hr;
    if (FAILED(hr = SetSinkFileName(writer, m_strPath)) || FAILED(hr = graph->AddFilter(writer, nullptr)))
        return hr;
    ComPtr<IPin> mout;
    ComPtr<IPin> win;
    if (FAILED(hr = GetPinByName(mux, u"Output", mout)) || FAILED(hr = GetPinByName(writer, u"in", win)) ||
        FAILED(hr = graph->ConnectDirect(mout, win, nullptr)))
        return hr;
    ReleaseFilters();
    return S_OK;
}
