// WAV and MP3 handlers' graph steps.
#include "handlers/AudioFileTargetHandler.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/GraphHelpers.h"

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
    *videoPin = vin.Detach();
    *audioPin = ain.Detach();
    return S_OK;
}

HRESULT CAudioFileTargetHandler::CompleteGraph() {
    if (!m_pGraph || !m_pWriter)
        return E_FAIL;
    ComPtr<IPin> in;
    HRESULT hr = GetSinkInputPin(m_pWriter, in);
    if (FAILED(hr) || FAILED(hr = InsertResampler(m_pGraph, in)))
        return hr;
    m_pWriter = nullptr;
    m_pGraph = nullptr;
    return S_OK;
}
