// Graph helpers of the device framework.
#include "engine/GraphHelpers.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/TranscodeTask.h"

#include "IModuleConfig.h"
#include "com/Com.h"
#include "core/Automation.h"
#include "mediagraph/FormatBlocks.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/MediaType.h"

#include <cstring>

namespace {

constexpr GUID kClsidH264Decoder = MakeGuid("96B9D0ED-8D13-4171-A983-B84D88D627BE");
constexpr GUID kDecoderParamA = MakeGuid("AF65371F-7E7D-40A4-A1BA-AAFD10090ACD");
constexpr GUID kDecoderParamB = MakeGuid("1959B33C-DB92-47EC-B466-6308D9FBC081");

} // namespace

HRESULT CreateFilter(const GUID& clsid, ComPtr<IBaseFilter>& filter) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.GetVoidAddress());
}

HRESULT PinHasMediaType(IPin* pin, const GUID& majorType, const GUID& subType) {
    if (majorType == GUID_NULL)
        return S_OK;
    if (!pin)
        return E_POINTER;
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = pin->EnumMediaTypes(&types);
    if (FAILED(hr))
        return hr;
    types->Reset();
    for (;;) {
        AM_MEDIA_TYPE* mt = nullptr;
        ULONG fetched = 0;
        hr = types->Next(1, &mt, &fetched);
        if (FAILED(hr))
            return hr;
        if (hr != S_OK || fetched == 0 || !mt)
            return S_FALSE;
        const bool match = mt->majortype == majorType && (subType == GUID_NULL || mt->subtype == subType);
        DeleteMediaType(mt);
        if (match)
            return S_OK;
    }
}

HRESULT GetPinByMajorType(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& majorType, IPin** pin,
                          int index) {
    if (!filter || !pin)
        return E_POINTER;
    *pin = nullptr;
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    int count = 0;
    for (;;) {
        ComPtr<IPin> p;
        ULONG fetched = 0;
        hr = pins->Next(1, &p, &fetched);
        if (FAILED(hr))
            return hr;
        if (hr != S_OK || fetched == 0)
            return E_FAIL;
        PIN_DIRECTION dir = PINDIR_INPUT;
        if (FAILED(p->QueryDirection(&dir)) || dir != direction)
            continue;
        if (PinHasMediaType(p, majorType, GUID_NULL) != S_OK)
            continue;
        if (count++ == index) {
            *pin = p.Detach();
            return S_OK;
        }
    }
}

bool IsPinConnected(IPin* pin) {
    ComPtr<IPin> other;
    return pin && SUCCEEDED(pin->ConnectedTo(&other)) && other;
}

ComPtr<IBaseFilter> GetPinFilter(IPin* pin) {
    if (!pin)
        return nullptr;
    PIN_INFO info{};
    if (FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    return ComPtr<IBaseFilter>::Attach(info.pFilter);
}

HRESULT FindPinByName(IBaseFilter* filter, const char16_t* name, IPin** pin) {
    if (!filter || !pin)
        return E_POINTER;
    *pin = nullptr;
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    for (;;) {
        ComPtr<IPin> p;
        ULONG fetched = 0;
        if (pins->Next(1, &p, &fetched) != S_OK || fetched == 0)
            break;
        PIN_INFO info{};
        if (SUCCEEDED(p->QueryPinInfo(&info))) {
            if (info.pFilter)
                info.pFilter->Release();
            if (std::u16string_view(info.achName) == std::u16string_view(name)) {
                *pin = p.Detach();
                return S_OK;
            }
        }
    }
    return filter->FindPin(name, pin);
}

HRESULT FindSeekingPin(IPin* pin, CTranscodeTask* task) {
    if (!pin || !task)
        return E_POINTER;
    ComPtr<IPin> current = pin;
    // A chain is finite; the bound keeps a cycle in a broken graph from looping forever.
    for (int step = 0; step < 64; ++step) {
        if (auto seeking = current.As<IMediaSeeking>()) {
            task->SetSeeking(seeking);
            return S_OK;
        }
        ComPtr<IPin> upstream;
        HRESULT hr = current->ConnectedTo(&upstream);
        if (FAILED(hr))
            return hr;
        auto filter = GetPinFilter(upstream);
        if (!filter)
            return E_FAIL;
        ComPtr<IPin> next;
        hr = GetPinByMajorType(filter, PINDIR_OUTPUT, MEDIATYPE_Video, &next);
        if (FAILED(hr))
            hr = GetPinByMajorType(filter, PINDIR_OUTPUT, GUID_NULL, &next);
        if (FAILED(hr))
            return hr;
        current = next;
    }
    return E_FAIL;
}

HRESULT SetH264DecoderParameters(CTranscodeTask* task) {
    IGraphBuilder* graph = task ? task->GetGraph() : nullptr;
    if (!graph)
        return E_FAIL;
    ComPtr<IEnumFilters> filters;
    HRESULT hr = graph->EnumFilters(&filters);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> decoder;
    for (;;) {
        ComPtr<IBaseFilter> f;
        ULONG fetched = 0;
        if (filters->Next(1, &f, &fetched) != S_OK || fetched == 0)
            break;
        CLSID clsid{};
        if (SUCCEEDED(f->GetClassID(&clsid)) && clsid == kClsidH264Decoder) {
            decoder = f;
            break;
        }
    }
    if (!decoder)
        return S_OK;
    ComPtr<IPin> input;
    if (FAILED(hr = GetPinByMajorType(decoder, PINDIR_INPUT, GUID_NULL, &input)))
        return hr;
    AM_MEDIA_TYPE mt{};
    if (FAILED(hr = input->ConnectionMediaType(&mt)))
        return hr;
    REFERENCE_TIME avgTimePerFrame = 0;
    if (mt.pbFormat && mt.cbFormat >= 48)
        std::memcpy(&avgTimePerFrame, mt.pbFormat + 40, sizeof avgTimePerFrame);
    FreeMediaType(mt);
    auto config = decoder.As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UI4;
    v.ulVal = 2;
    hr = config->SetValue(&kDecoderParamA, &v);
    VariantClear(&v);
    if (FAILED(hr))
        return hr;
    // Without a frame duration the decoder keeps its own idea of the rate.
    if (avgTimePerFrame > 0) {
        v.vt = VT_R8;
        v.dblVal = 10'000'000.0 / double(avgTimePerFrame);
        hr = config->SetValue(&kDecoderParamB, &v);
        VariantClear(&v);
        if (FAILED(hr))
            return hr;
    }
    VARIANT reason;
    VariantInit(&reason);
    hr = config->CommitChanges(&reason);
    VariantClear(&reason);
    return hr;
}

HRESULT InsertTimeGrabber(CTranscodeTask* task) {
    if (!task || !task->GetGraph())
        return E_FAIL;
    ComPtr<IPin> watched;
    HRESULT hr = task->IsAudioOnly() ? task->GetAudioInputPin(&watched) : task->GetVideoInputPin(&watched);
    if (FAILED(hr))
        return E_FAIL;
    ComPtr<ITimeGrabber> grabber;
    hr = InsertTimeGrabberBefore(task->GetGraph(), watched, grabber);
    if (hr == S_OK)
        task->SetTimeGrabber(grabber);
    return hr;
}

HRESULT InsertTimeGrabberBefore(IGraphBuilder* graph, IPin* watched, ComPtr<ITimeGrabber>& grabber) {
    if (!graph || !watched)
        return E_POINTER;
    // Created first, so that a library without the time grabber leaves the graph as it is; the
    // caller then takes its progress from the graph's position.
    ComPtr<IBaseFilter> grabberFilter;
    HRESULT hr = CreateFilter(CLSID_TimeGrabber, grabberFilter);
    if (hr == REGDB_E_CLASSNOTREG || hr == CLASS_E_CLASSNOTAVAILABLE)
        return S_FALSE;
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> upstream;
    if (FAILED(hr = watched->ConnectedTo(&upstream)))
        return hr;
    // The grabber passes the stream on unchanged, so both of its connections take the type the
    // watched pin has now; an upstream pin that offers several types cannot pick another one.
    mg::CMediaType type;
    if (FAILED(hr = watched->ConnectionMediaType(&type)))
        return hr;
    if (FAILED(hr = graph->Disconnect(upstream)) || FAILED(hr = graph->Disconnect(watched)))
        return hr;
    if (FAILED(hr = graph->AddFilter(grabberFilter, u"Time Grabber")))
        return hr;
    auto found = grabberFilter.As<ITimeGrabber>();
    if (!found)
        return E_NOINTERFACE;
    ComPtr<IEnumPins> pins;
    if (FAILED(hr = grabberFilter->EnumPins(&pins)))
        return hr;
    ComPtr<IPin> in;
    ComPtr<IPin> out;
    ULONG fetched = 0;
    if (pins->Next(1, &in, &fetched) != S_OK || pins->Next(1, &out, &fetched) != S_OK)
        return E_FAIL;
    if (FAILED(hr = graph->ConnectDirect(upstream, in, &type)))
        return hr;
    if (FAILED(hr = graph->ConnectDirect(out, watched, nullptr)))
        return hr;
    grabber = found;
    return S_OK;
}
