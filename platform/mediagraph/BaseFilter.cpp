// CBaseFilter: state changes, graph membership and pin lookup common to every filter.
#include "mediagraph/BaseFilter.h"

#include "core/Stream.h"
#include "mediagraph/BasePin.h"
#include "mediagraph/EnumPins.h"

#include <algorithm>
#include <cstring>

namespace mg {

LPWSTR CoTaskStrDup(std::u16string_view s) {
    auto* p = static_cast<char16_t*>(CoTaskMemAlloc((s.size() + 1) * sizeof(char16_t)));
    if (!p)
        return nullptr;
    std::copy(s.begin(), s.end(), p);
    p[s.size()] = 0;
    return p;
}

CBaseFilter::CBaseFilter(const char16_t* name, REFCLSID clsid) : clsid_(clsid), name_(name ? name : u"") {}

CBaseFilter::~CBaseFilter() = default;

HRESULT CBaseFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaFilter || riid == IID_IPersist)
        return GetInterface(static_cast<IBaseFilter*>(this), ppv);
    return E_NOINTERFACE;
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = clsid_;
    return S_OK;
}

STDMETHODIMP CBaseFilter::Stop() {
    std::lock_guard lock(filterLock_);
    if (State() == State_Stopped)
        return S_OK;
    // The state goes first so that streaming threads see it while the pins let go of them.
    state_.store(State_Stopped, std::memory_order_release);
    HRESULT result = S_OK;
    for (int i = 0, n = GetPinCount(); i < n; ++i) {
        CBasePin* pin = GetPin(i);
        if (pin && pin->IsConnected()) {
            HRESULT hr = pin->Inactive();
            if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    OnInactive();
    return result;
}

STDMETHODIMP CBaseFilter::Pause() {
    std::lock_guard lock(filterLock_);
    if (State() == State_Stopped) {
        for (int i = 0, n = GetPinCount(); i < n; ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hr = pin->Active();
                if (FAILED(hr)) {
                    for (int j = 0; j < i; ++j)
                        if (GetPin(j) && GetPin(j)->IsConnected())
                            GetPin(j)->Inactive();
                    return hr;
                }
            }
        }
        state_.store(State_Paused, std::memory_order_release);
        OnActive();
        return S_OK;
    }
    state_.store(State_Paused, std::memory_order_release);
    return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME tStart) {
    std::lock_guard lock(filterLock_);
    if (State() == State_Stopped) {
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    start_.store(tStart, std::memory_order_release);
    state_.store(State_Running, std::memory_order_release);
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state) {
    if (!state)
        return E_POINTER;
    *state = State();
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) {
    std::lock_guard lock(filterLock_);
    std::lock_guard cl(clockLock_);
    clock_ = clock;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) {
    if (!clock)
        return E_POINTER;
    std::lock_guard cl(clockLock_);
    return clock_.CopyTo(clock);
}

ComPtr<IReferenceClock> CBaseFilter::Clock() {
    std::lock_guard cl(clockLock_);
    return clock_;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** out) {
    if (!out)
        return E_POINTER;
    std::vector<ComPtr<IPin>> pins;
    {
        std::lock_guard lock(filterLock_);
        for (int i = 0, n = GetPinCount(); i < n; ++i)
            pins.emplace_back(GetPin(i));
    }
    auto e = core::MakeCom<CEnumPins>(std::move(pins));
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (!id || !pin)
        return E_POINTER;
    *pin = nullptr;
    std::lock_guard lock(filterLock_);
    for (int i = 0, n = GetPinCount(); i < n; ++i) {
        CBasePin* p = GetPin(i);
        if (p && p->Id() == id) {
            *pin = p;
            p->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
    if (!info)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    std::memset(info->achName, 0, sizeof(info->achName));
    std::size_t n = std::min<std::size_t>(name_.size(), MAX_FILTER_NAME - 1);
    std::copy_n(name_.begin(), n, info->achName);
    info->pGraph = graph_;
    if (graph_)
        graph_->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
    std::lock_guard lock(filterLock_);
    graph_ = graph;
    if (name)
        name_ = name;
    else if (!graph)
        name_.clear();
    IMediaEventSink* sink = nullptr;
    if (graph && SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))) && sink)
        sink->Release(); // weak: the graph outlives its filters' membership
    std::lock_guard sl(sinkLock_);
    sink_ = sink;
    return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2) {
    IMediaEventSink* sink;
    {
        std::lock_guard sl(sinkLock_);
        sink = sink_;
    }
    if (!sink)
        return S_FALSE;
    // EC_COMPLETE names the renderer that finished, so the graph can count its renderers.
    if (code == EC_COMPLETE && param2 == 0)
        param2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return sink->Notify(code, param1, param2);
}

HRESULT CBaseFilter::StreamTime(REFERENCE_TIME* time) {
    ComPtr<IReferenceClock> clock = Clock();
    if (!clock)
        return VFW_E_NO_CLOCK;
    REFERENCE_TIME now = 0;
    HRESULT hr = clock->GetTime(&now);
    if (FAILED(hr))
        return hr;
    *time = now - StartTime();
    return S_OK;
}

std::u16string CBaseFilter::Name() {
    std::lock_guard lock(filterLock_);
    return name_;
}

} // namespace mg
