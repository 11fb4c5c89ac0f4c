// WAV and MP3 handlers' graph steps.
#include "handlers/AudioFileTargetHandler.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/GraphHelpers.h"
#include "engine/ModuleConfigCalls.h"
#include "handlers/CodecIds.h"

#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

CAudioFileTargetHandler::CAudioFileTargetHandler(const GUID& writerClsid) : m_writerClsid(writerClsid) {
    AddProfile(10010, {}, {GUID_NULL, 0, 0}, {});
    AddProfile(10062, {}, {GUID_NULL, 44100, 0}, {});
    SelectProfile(0);
}

HRESULT CAudioFileTargetHandler::Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                                         IPin** audioPin) {
    if (!graph || !videoPin || !audioPin)
        return E_POINTER;
    m_pWriter = nullptr;
    m_pMixer = nullptr;
    m_strPath = outputPath;
    m_pGraph = graph;
    ComPtr<IBaseFilter> sink;
    HRESULT hr = CreateFilter(CLSID_FileRenderFilter, sink);
    if (FAILED(hr))
        return hr;
    auto renderer = sink.As<IFileRenderer>();
    if (!renderer)
        return E_FAIL;
    renderer->SetMediaType(MEDIATYPE_Video, GUID_NULL);
    if (FAILED(hr = CreateFilter(m_writerClsid, m_pWriter)))
        return hr;
    if (FAILED(hr = SetSinkFileName(m_pWriter, outputPath)))
        return hr;
    if (FAILED(hr = graph->AddFilter(m_pWriter, nullptr)) || FAILED(hr = graph->AddFilter(sink, nullptr)))
        return hr;
    ComPtr<IPin> vin;
    ComPtr<IPin> ain;
    if (FAILED(hr = GetSinkInputPin(sink, vin)) || FAILED(hr = GetSinkInputPin(m_pWriter, ain)))
        return hr;
    if (const int most = GetMaxAudioChannels(), exact = GetExactAudioChannels(); most > 0 || exact > 0) {
        using namespace handler_param;
        if (FAILED(hr = CreateFilter(CLSID_AudioResampler, m_pMixer)) ||
            FAILED(hr = ConfigureUI4(m_pMixer, {{kSampleRate, ULONG(m_audio.sampleRate)},
                                                {kMaxChannels, ULONG(most)},
                                                {kOutputChannels, ULONG(exact)}})) ||
            FAILED(hr = graph->AddFilter(m_pMixer, nullptr)))
            return hr;
        ain = nullptr;
        if (FAILED(hr = FindFirstPin(m_pMixer, PINDIR_INPUT, &ain)))
            return hr;
    }
    *videoPin = vin.Detach();
    *audioPin = ain.Detach();
    return S_OK;
}

HRESULT CAudioFileTargetHandler::CompleteGraph() {
    if (!m_pGraph || !m_pWriter)
        return E_FAIL;
    ComPtr<IPin> in;
    HRESULT hr = GetSinkInputPin(m_pWriter, in);
    if (FAILED(hr))
        return hr;
    if (m_pMixer) {
        ComPtr<IPin> mixIn;
        ComPtr<IPin> mixOut;
        if (FAILED(hr = FindFirstPin(m_pMixer, PINDIR_INPUT, &mixIn)) ||
            FAILED(hr = FindFirstPin(m_pMixer, PINDIR_OUTPUT, &mixOut)))
            return hr;
        if (IsPinConnected(mixIn))
            hr = m_pGraph->ConnectDirect(mixOut, in, nullptr);
        else
            hr = m_pGraph->RemoveFilter(m_pMixer);
    } else {
        hr = InsertResampler(m_pGraph, in);
    }
    if (FAILED(hr))
        return hr;
    m_pWriter = nullptr;
    m_pMixer = nullptr;
    m_pGraph = nullptr;
    return S_OK;
}
