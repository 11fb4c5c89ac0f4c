// MPEG-2 handler: profiles, encoder configuration and the multiplexed or elementary outputs.
#include "handlers/MPEG2TargetHandler.h"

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

CMPEG2TargetHandler::CMPEG2TargetHandler() {
    const GUID v = CLSID_Mpeg2VideoEncoder;
    const GUID l2 = CLSID_Mpeg1Layer2Encoder;
    const GUID pcm = CLSID_AudioResampler;
    AddProfile(10010, {v, 0, 0, 0, 0, 8000}, {l2, 0, 192}, ExtraValues(2, 2));
    AddProfile(10020, {v, 1, 720, 576, 2500, 8000}, {l2, 48000, 192}, ExtraValues(4, 7));
    AddProfile(10021, {v, 1, 720, 480, -2997, 8000}, {l2, 48000, 192}, ExtraValues(4, 7));
    AddProfile(10022, {v, 1, 1920, 1080, 2500, 25000}, {pcm, 48000, 0}, ExtraValues(27, -1));
    AddProfile(10033, {v, 1, 1920, 1080, -2997, 20000}, {pcm, 48000, 0}, ExtraValues(27, -1));
    SelectProfile(0);
}

void CMPEG2TargetHandler::GetAudioCodec(int index, std::string& name, GUID& clsid) {
    if (index == 0) {
        name = LoadStringText(10034);
        clsid = CLSID_Mpeg1Layer2Encoder;
    } else {
        name = LoadStringText(10064);
        clsid = CLSID_AudioResampler;
    }
}

void CMPEG2TargetHandler::GetVideoCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(10035);
    clsid = CLSID_Mpeg2VideoEncoder;
}

const std::vector<int>& CMPEG2TargetHandler::MpegAudioBitrates() {
    static const std::vector<int> list = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    return list;
}

int CMPEG2TargetHandler::MpegAudioBitrateIndex(int kbps) {
    const auto& list = MpegAudioBitrates();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] >= kbps)
            return int(i);
    return 13;
}

void CMPEG2TargetHandler::GetAudioBitrates(std::vector<int>& rates) {
    if (m_audio.encoder == CLSID_Mpeg1Layer2Encoder)
        rates.insert(rates.end(), MpegAudioBitrates().begin(), MpegAudioBitrates().end());
}

std::string ReplaceExtension(const std::string& path, const std::string& newExtension) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string stem = (dot != std::string::npos && dot > nameStart) ? path.substr(0, dot) : path;
    return stem + newExtension;
}

std::vector<std::string> CMPEG2TargetHandler::GetOutputFiles(const std::string& outputPath) {
    if (GetExtraValue(1) != -1)
        return {outputPath};
    const bool pcm = m_audio.encoder == CLSID_AudioResampler;
    return {ReplaceExtension(outputPath, ".mpv"), ReplaceExtension(outputPath, pcm ? ".wav" : ".mpa")};
}

void CMPEG2TargetHandler::ReleaseFilters() {
    m_pVideoEncoder = nullptr;
    m_pAudioEncoder = nullptr;
    m_pGraph = nullptr;
}

HRESULT CMPEG2TargetHandler::Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                                     IPin** audioPin) {
    if (!videoPin || !audioPin)
        return E_POINTER;
    ReleaseFilters();
    m_strPath = outputPath;
    m_pGraph = graph;
    HRESULT hr = AddFilterByClsid(graph, m_video.encoder, nullptr, m_pVideoEncoder);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = AddFilterByClsid(graph, m_audio.encoder, nullptr, m_pAudioEncoder)))
        return hr;
    ComPtr<IPin> vin;
    ComPtr<IPin> ain;
    if (FAILED(hr = GetPinByName(m_pVideoEncoder, u"In", vin)) ||
        FAILED(hr = GetPinByName(m_pAudioEncoder, u"In", ain)))
        return hr;
    *videoPin = vin.Detach();
    *audioPin = ain.Detach();
    return S_OK;
}

HRESULT CMPEG2TargetHandler::ConfigureVideoEncoder() {
    auto config = m_pVideoEncoder.As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    HRESULT hr;
    if (FAILED(hr = SetModuleParamI4(config, kVideoPreset, GetExtraValue(0))) ||
        FAILED(hr = SetModuleParamI4(config, kRateControl, 1)) ||
        FAILED(hr = SetModuleParamI4(config, kBitrate, m_video.bitrate)) ||
        FAILED(hr = SetModuleParamI4(config, kClosedGop, 1)))
        return hr;
    return CommitModuleConfig(config);
}

HRESULT CMPEG2TargetHandler::ConfigureAudioEncoder() {
    auto config = m_pAudioEncoder.As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    HRESULT hr = RestoreModuleDefaults(config);
    if (FAILED(hr))
        return hr;
    if (m_audio.encoder == CLSID_AudioResampler) {
        // PCM: the resampler is the encoder, and gives the target's exact channel count too.
        const int exact = GetExactAudioChannels();
        if (FAILED(hr = SetModuleParamUI4(config, kSampleRate, ULONG(m_audio.sampleRate))) ||
            (exact > 0 && FAILED(hr = SetModuleParamUI4(config, kOutputChannels, ULONG(exact)))))
            return hr;
    } else if (m_audio.encoder == CLSID_Mpeg1Layer2Encoder) {
        if (FAILED(hr = SetModuleParamI4(config, kMp2Layer, 1)))
            return hr;
        for (const GUID& g : kMp2Fixed)
            if (FAILED(hr = SetModuleParamI4(config, g, 0)))
                return hr;
        if (FAILED(hr = SetModuleParamI4(config, kMp2Channels, 2)) ||
            FAILED(hr = SetModuleParamI4(config, kBitrate, MpegAudioBitrateIndex(m_audio.bitrate))))
            return hr;
    }
    return CommitModuleConfig(config);
}

HRESULT CMPEG2TargetHandler::ConfigureMultiplexer(IBaseFilter* multiplexer) {
    auto config = ComPtr<IBaseFilter>(multiplexer).As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    HRESULT hr = SetModuleParamI4(config, kProgramStreamMux, GetExtraValue(1));
    if (FAILED(hr))
        return hr;
    return CommitModuleConfig(config);
}

HRESULT CMPEG2TargetHandler::CompleteGraph() {
    IGraphBuilder* graph = m_pGraph.Get();
    if (!graph || !m_pVideoEncoder || !m_pAudioEncoder)
        return E_FAIL;
    ComPtr<IPin> vin;
    ComPtr<IPin> ain;
    HRESULT hr;
    if (FAILED(hr = GetPinByName(m_pVideoEncoder, u"In", vin)))
        return hr;
    if (FAILED(hr = InsertVideoConverters(graph, vin)))
        return hr;
    if (FAILED(hr = GetPinByName(m_pAudioEncoder, u"In", ain)))
        return hr;
    if (m_audio.encoder != CLSID_AudioResampler && FAILED(hr = InsertResampler(graph, ain)))
        return hr;
    ComPtr<IPin> vout;
    ComPtr<IPin> aout;
    if (FAILED(hr = GetPinByName(m_pVideoEncoder, u"Out", vout)) ||
        FAILED(hr = GetPinByName(m_pAudioEncoder, u"Out", aout)))
        return hr;
    if (FAILED(hr = ConfigureVideoEncoder()) || FAILED(hr = ConfigureAudioEncoder()))
        return hr;
    bool videoUsed = false;
    bool audioUsed = false;
    if (FAILED(hr = RemoveUnusedEncoder(graph, m_pVideoEncoder, vin, videoUsed)) ||
        FAILED(hr = RemoveUnusedEncoder(graph, m_pAudioEncoder, ain, audioUsed)))
        return hr;
    if (!videoUsed && !audioUsed)
        return VFW_E_NOT_CONNECTED;
    if (GetExtraValue(1) == -1) {
        const std::vector<std::string> files = GetOutputFiles(m_strPath);
        if (audioUsed) {
            ComPtr<IBaseFilter> audioWriter;
            const GUID clsid =
                m_audio.encoder == CLSID_AudioResampler ? CLSID_WavWriter : CLSID_FileRenderFilter;
            ComPtr<IPin> awin;
            if (FAILED(hr = AddFilterByClsid(graph, clsid, nullptr, audioWriter)) ||
                FAILED(hr = SetSinkFileName(audioWriter, files[1])) ||
                FAILED(hr = GetSinkInputPin(audioWriter, awin)) ||
                FAILED(hr = graph->ConnectDirect(aout, awin, nullptr)))
                return hr;
        }
        if (videoUsed) {
            ComPtr<IBaseFilter> videoWriter;
            ComPtr<IPin> vwin;
            if (FAILED(hr = AddFilterByClsid(graph, CLSID_FileRenderFilter, nullptr, videoWriter)) ||
                FAILED(hr = SetSinkFileName(videoWriter, files[0])) ||
                FAILED(hr = GetSinkInputPin(videoWriter, vwin)) ||
                FAILED(hr = graph->ConnectDirect(vout, vwin, nullptr)))
                return hr;
        }
    } else {
        ComPtr<IBaseFilter> mux;
        if (FAILED(hr = AddFilterByClsid(graph, CLSID_Mpeg2Multiplexer, nullptr, mux)))
            return hr;
        if (FAILED(hr = ConfigureMultiplexer(mux)))
            return hr;
        ComPtr<IPin> in0;
        ComPtr<IPin> in1;
        ComPtr<IPin> mout;
        if (videoUsed && (FAILED(hr = GetPinByName(mux, u"Input0", in0)) ||
                          FAILED(hr = graph->ConnectDirect(vout, in0, nullptr))))
            return hr;
        if (audioUsed && (FAILED(hr = GetPinByName(mux, u"Input1", in1)) ||
                          FAILED(hr = graph->ConnectDirect(aout, in1, nullptr))))
            return hr;
        ComPtr<IBaseFilter> writer;
        if (FAILED(hr = CreateFilter(CLSID_FileWriter, writer)) ||
            FAILED(hr = SetSinkFileName(writer, m_strPath)))
            return hr;
        if (FAILED(hr = graph->AddFilter(writer, nullptr)))
            return hr;
        ComPtr<IPin> win;
        if (FAILED(hr = GetPinByName(mux, u"Out", mout)) || FAILED(hr = GetPinByName(writer, u"in", win)) ||
            FAILED(hr = graph->ConnectDirect(mout, win, nullptr)))
            return hr;
    }
    ReleaseFilters();
    return S_OK;
}
