// AVI handler: DivX or DV encoders, the AVI multiplexer and the File Writer.
#include "handlers/AVITargetHandler.h"

#include "handlers/CodecIds.h"

#include "engine/GraphHelpers.h"
#include "engine/ModuleConfigCalls.h"
#include "engine/StringTable.h"

#include "DvEncoderFilter.h" // the platform DV encoder interface IDVEnc
#include "IModuleConfig.h"
#include "mediagraph/Errors.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

CAVITargetHandler::CAVITargetHandler() {
    AddProfile(10050, {GUID_NULL, 0, 0, 0, 2500, 0}, {GUID_NULL, 0, 0}, ExtraValues(1));
    AddProfile(10060, {GUID_NULL, 1, 720, 576, 2500, 0}, {CLSID_AudioResampler, 48000, 0}, ExtraValues(0));
    AddProfile(10061, {GUID_NULL, 1, 720, 480, -2997, 0}, {CLSID_AudioResampler, 48000, 0}, ExtraValues(0));
    SelectProfile(0);
}

std::string CAVITargetHandler::DivxDownloadLink() {
    return "http://www.divx.com/es/software/divx-plus";
}

HRESULT CAVITargetHandler::GetMissingComponent(std::string& message, std::string& link) {
    if (!IsDivx())
        return S_OK;
    message = LoadStringText(404);
    link = DivxDownloadLink();
    ComPtr<IBaseFilter> divx;
    return FindVideoCompressor(u"DivX", &divx);
}

void CAVITargetHandler::GetAudioCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(IsDivx() ? 10006 : 10064);
    clsid = GUID_NULL;
}

void CAVITargetHandler::GetVideoCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(IsDivx() ? 10065 : 10066);
    clsid = GUID_NULL;
}

void CAVITargetHandler::GetResolutions(std::vector<Resolution>& sizes) {
    if (IsDivx()) {
        CTargetHandler::GetResolutions(sizes);
        return;
    }
    const CTargetProfile& row = GetProfile(GetCurrentProfile());
    sizes.push_back({row.m_video.width, row.m_video.height});
}

void CAVITargetHandler::GetVideoBitrateRange(int& minimum, int& maximum) {
    minimum = 0;
    maximum = 0;
}

void CAVITargetHandler::ReleasePins() {
    m_pVideoOut = nullptr;
    m_pAudioOut = nullptr;
    m_pAudioIn = nullptr;
    m_pVideoIn = nullptr;
}

HRESULT CAVITargetHandler::Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                                   IPin** audioPin) {
    if (!videoPin || !audioPin || !graph)
        return E_POINTER;
    ReleasePins();
    m_strPath = outputPath;
    m_pGraph = graph;
    HRESULT hr;
    ComPtr<IBaseFilter> video;
    ComPtr<IBaseFilter> audio;
    switch (GetExtraValue(0)) {
    case 0: {
        if (FAILED(hr = FindVideoCompressor(u"DV Video Encoder", &video)) ||
            FAILED(hr = graph->AddFilter(video, u"DV Video Encoder")))
            return hr;
        if (FAILED(hr = CreateFilter(CLSID_AudioResampler, audio)) ||
            FAILED(hr = graph->AddFilter(audio, u"Audio Resampler")))
            return hr;
        auto config = audio.As<IModuleConfig>();
        if (!config)
            return E_FAIL;
        if (FAILED(hr = SetModuleParamUI4(config, handler_param::kSampleRate, ULONG(m_audio.sampleRate))) ||
            FAILED(hr = CommitModuleConfig(config)))
            return hr;
        break;
    }
    case 1:
        if (FAILED(hr = FindVideoCompressor(u"DivX", &video)) ||
            FAILED(hr = graph->AddFilter(video, u"DivX Encode")))
            return hr;
        if (FAILED(hr = AddFilterByClsid(graph, CLSID_AacEncoder, u"AAC Encoder", audio)))
            return hr;
        break;
    default:
        return E_FAIL;
    }
    if (FAILED(hr = GetPinByName(video, u"In", m_pVideoIn)) ||
        FAILED(hr = GetPinByName(video, u"Out", m_pVideoOut)) ||
        FAILED(hr = GetPinByName(audio, u"In", m_pAudioIn)) ||
        FAILED(hr = GetPinByName(audio, u"Out", m_pAudioOut)))
        return hr;
    if (!IsDivx()) {
        auto dv = video.As<IDVEnc>();
        if (!dv)
            return E_FAIL;
        const int format = m_video.height == 480 ? DVENCODERVIDEOFORMAT_NTSC : DVENCODERVIDEOFORMAT_PAL;
        if (FAILED(hr = dv->put_IFormatResolution(format, DVENCODERFORMAT_DVSD, DVENCODERRESOLUTION_720x480,
                                                  0, nullptr)))
            return hr;
    }
    m_pVideoIn.CopyTo(videoPin);
    m_pAudioIn.CopyTo(audioPin);
    return S_OK;
}

HRESULT CAVITargetHandler::CompleteGraph() {
    IGraphBuilder* graph = m_pGraph.Get();
    if (!graph || !m_pVideoOut || !m_pAudioOut)
        return E_FAIL;
    HRESULT hr;
    if (IsDivx()) {
        if (FAILED(hr = InsertResampler(graph, m_pAudioIn)) ||
            FAILED(hr = InsertVideoConverters(graph, m_pVideoIn)))
            return hr;
    }
    bool videoUsed = false;
    bool audioUsed = false;
    if (FAILED(hr = RemoveUnusedEncoder(graph, GetPinFilter(m_pVideoIn), m_pVideoIn, videoUsed)) ||
        FAILED(hr = RemoveUnusedEncoder(graph, GetPinFilter(m_pAudioIn), m_pAudioIn, audioUsed)))
        return hr;
    if (!videoUsed && !audioUsed)
        return VFW_E_NOT_CONNECTED;
    ComPtr<IBaseFilter> mux;
    if (FAILED(hr = AddFilterByClsid(graph, CLSID_AviMultiplexer, u"AVI Multiplexer", mux)))
        return hr;
    ComPtr<IPin> in1;
    ComPtr<IPin> in2;
    if (videoUsed && (FAILED(hr = GetPinByName(mux, u"Input 01", in1)) ||
                      FAILED(hr = graph->ConnectDirect(m_pVideoOut, in1, nullptr))))
        return hr;
    if (audioUsed && (FAILED(hr = GetPinByName(mux, u"Input 02", in2)) ||
                      FAILED(hr = graph->ConnectDirect(m_pAudioOut, in2, nullptr))))
        return hr;
    ComPtr<IBaseFilter> writer;
    if (FAILED(hr = CreateFilter(CLSID_FileWriter, writer)) ||
        FAILED(hr = SetSinkFileName(writer, m_strPath)) ||
        FAILED(hr = graph->AddFilter(writer, u"File Writer")))
        return hr;
    ComPtr<IPin> out;
    ComPtr<IPin> win;
    if (FAILED(hr = GetPinByName(mux, u"AVI Out", out)) || FAILED(hr = GetPinByName(writer, u"in", win)) ||
        FAILED(hr = graph->ConnectDirect(out, win, nullptr)))
        return hr;
    ReleasePins();
    m_pGraph = nullptr;
    return S_OK;
}
