// CBasePin: media-type agreement and connection bookkeeping.
#include "mediagraph/BasePin.h"

#include "mediagraph/EnumMediaTypes.h"

#include <algorithm>
#include <cstring>

namespace mg {

CBasePin::CBasePin(CBaseFilter* filter, const char16_t* name, const char16_t* id, PIN_DIRECTION dir)
    : filter_(filter), name_(name ? name : u""), id_(id ? id : (name ? name : u"")), dir_(dir) {}

CBasePin::~CBasePin() = default;

STDMETHODIMP CBasePin::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), ppv);
    HRESULT hr = QueryInterfaceExtra(riid, ppv);
    if (FAILED(hr) || !*ppv) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CBasePin::GetMediaType(int, CMediaType*) { return VFW_S_NO_MORE_ITEMS; }

HRESULT CBasePin::SetMediaType(const CMediaType& mt) {
    mt_ = mt;
    return S_OK;
}

HRESULT CBasePin::CheckConnect(IPin* pin) {
    PIN_DIRECTION d;
    HRESULT hr = pin->QueryDirection(&d);
    if (FAILED(hr))
        return hr;
    return d == dir_ ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin*) { return S_OK; }

HRESULT CBasePin::BreakConnect() { return S_OK; }

HRESULT CBasePin::AttemptConnection(IPin* receive, const CMediaType& mt) {
    HRESULT hr = CheckConnect(receive);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    if (CheckMediaType(mt) != S_OK) {
        BreakConnect();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    connected_ = receive;
    hr = SetMediaType(mt);
    if (SUCCEEDED(hr))
        hr = receive->ReceiveConnection(this, &mt);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(receive);
        if (SUCCEEDED(hr))
            return S_OK;
        receive->Disconnect();
    }
    BreakConnect();
    connected_ = nullptr;
    mt_ = CMediaType();
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CBasePin::TryMediaTypes(IPin* receive, const AM_MEDIA_TYPE* partial, IEnumMediaTypes* types) {
    if (!types)
        return VFW_E_NO_ACCEPTABLE_TYPES;
    types->Reset();
    HRESULT last = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;) {
        AM_MEDIA_TYPE* t = nullptr;
        ULONG got = 0;
        if (types->Next(1, &t, &got) != S_OK || got != 1)
            break;
        CMediaType mt(*t);
        DeleteMediaType(t);
        if (!mt.MatchesPartial(partial))
            continue;
        HRESULT hr = AttemptConnection(receive, mt);
        if (SUCCEEDED(hr))
            return hr;
        last = hr;
    }
    return last;
}

HRESULT CBasePin::AgreeMediaType(IPin* receive, const AM_MEDIA_TYPE* partial) {
    if (partial) {
        CMediaType p(*partial);
        if (p.IsFullySpecified())
            return AttemptConnection(receive, p);
    }
    // Our own preferred types first for outputs (the type we produce), the receiver's first for inputs.
    HRESULT hrFirst = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int pass = 0; pass < 2; ++pass) {
        ComPtr<IEnumMediaTypes> types;
        bool mine = (pass == 0) == (dir_ == PINDIR_OUTPUT);
        HRESULT hr = mine ? EnumMediaTypes(&types) : receive->EnumMediaTypes(&types);
        if (SUCCEEDED(hr)) {
            hr = TryMediaTypes(receive, partial, types);
            if (SUCCEEDED(hr))
                return hr;
            if (hrFirst == VFW_E_NO_ACCEPTABLE_TYPES)
                hrFirst = hr;
        }
    }
    return hrFirst;
}

STDMETHODIMP CBasePin::Connect(IPin* receive, const AM_MEDIA_TYPE* mt) {
    if (!receive)
        return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (connected_)
        return VFW_E_ALREADY_CONNECTED;
    if (!filter_->IsStopped())
        return VFW_E_NOT_STOPPED;
    PIN_DIRECTION d;
    if (SUCCEEDED(receive->QueryDirection(&d)) && d == dir_)
        return VFW_E_INVALID_DIRECTION;
    return AgreeMediaType(receive, mt);
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt) {
    if (!connector || !mt)
        return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (connected_)
        return VFW_E_ALREADY_CONNECTED;
    if (!filter_->IsStopped())
        return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(connector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    CMediaType type(*mt);
    if (CheckMediaType(type) != S_OK) {
        BreakConnect();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    connected_ = connector;
    hr = SetMediaType(type);
    if (SUCCEEDED(hr))
        hr = CompleteConnect(connector);
    if (FAILED(hr)) {
        BreakConnect();
        connected_ = nullptr;
        mt_ = CMediaType();
    }
    return hr;
}

STDMETHODIMP CBasePin::Disconnect() {
    std::lock_guard lock(filter_->FilterLock());
    if (!filter_->IsStopped())
        return VFW_E_NOT_STOPPED;
    if (!connected_)
        return S_FALSE;
    BreakConnect();
    connected_ = nullptr;
    mt_ = CMediaType();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pin) {
    if (!pin)
        return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    *pin = nullptr;
    if (!connected_)
        return VFW_E_NOT_CONNECTED;
    return connected_.CopyTo(pin);
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* mt) {
    if (!mt)
        return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (!connected_) {
        *mt = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(mt, &mt_);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) {
    if (!info)
        return E_POINTER;
    info->pFilter = filter_;
    filter_->AddRef();
    info->dir = dir_;
    std::memset(info->achName, 0, sizeof(info->achName));
    std::size_t n = std::min<std::size_t>(name_.size(), MAX_PIN_NAME - 1);
    std::copy_n(name_.begin(), n, info->achName);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* dir) {
    if (!dir)
        return E_POINTER;
    *dir = dir_;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) {
    if (!id)
        return E_POINTER;
    *id = CoTaskStrDup(id_);
    return *id ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* mt) {
    if (!mt)
        return E_POINTER;
    return CheckMediaType(CMediaType(*mt)) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** out) {
    if (!out)
        return E_POINTER;
    std::vector<CMediaType> types;
    {
        std::lock_guard lock(filter_->FilterLock());
        for (int i = 0;; ++i) {
            CMediaType mt;
            if (GetMediaType(i, &mt) != S_OK)
                break;
            types.push_back(std::move(mt));
        }
    }
    auto e = core::MakeCom<CEnumMediaTypes>(std::move(types));
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    segStart_ = start;
    segStop_ = stop;
    segRate_ = rate;
    return S_OK;
}

} // namespace mg
