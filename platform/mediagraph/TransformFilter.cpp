// CTransformFilter and its two pins.
#include "mediagraph/TransformFilter.h"

namespace mg {

// ---- input pin --------------------------------------------------------------------------------

CTransformInputPin::CTransformInputPin(CTransformFilter* filter, const char16_t* name, const char16_t* id)
    : CBaseInputPin(filter, name, id), transform_(filter) {}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType& mt) {
    HRESULT hr = transform_->CheckInputType(mt);
    if (hr != S_OK)
        return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    if (transform_->Output()->IsConnected())
        return transform_->CheckTransform(mt, transform_->Output()->CurrentMediaType());
    return S_OK;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType& mt) {
    HRESULT hr = CBaseInputPin::SetMediaType(mt);
    return FAILED(hr) ? hr : transform_->SetMediaType(PINDIR_INPUT, mt);
}

HRESULT CTransformInputPin::CheckConnect(IPin* pin) {
    HRESULT hr = CBaseInputPin::CheckConnect(pin);
    return FAILED(hr) ? hr : transform_->CheckConnect(PINDIR_INPUT, pin);
}

HRESULT CTransformInputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : transform_->CompleteConnect(PINDIR_INPUT, receivePin);
}

HRESULT CTransformInputPin::BreakConnect() {
    transform_->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* sample) {
    std::lock_guard lock(transform_->receiveLock_);
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    if (!transform_->Output()->IsConnected())
        return S_OK; // an unconnected branch drops its data
    return transform_->Receive(sample);
}

STDMETHODIMP CTransformInputPin::EndOfStream() {
    std::lock_guard lock(transform_->receiveLock_);
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return transform_->EndOfStream();
}

STDMETHODIMP CTransformInputPin::BeginFlush() {
    CBaseInputPin::BeginFlush();
    return transform_->BeginFlush();
}

STDMETHODIMP CTransformInputPin::EndFlush() {
    // Wait for a Receive in progress to notice the flush before clearing it.
    std::lock_guard lock(transform_->receiveLock_);
    HRESULT hr = transform_->EndFlush();
    CBaseInputPin::EndFlush();
    return hr;
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    CBasePin::NewSegment(start, stop, rate);
    return transform_->NewSegment(start, stop, rate);
}

// ---- output pin -------------------------------------------------------------------------------

CTransformOutputPin::CTransformOutputPin(CTransformFilter* filter, const char16_t* name, const char16_t* id)
    : CBaseOutputPin(filter, name, id),
      transform_(filter),
      seeking_(std::make_unique<CPosPassThru>(static_cast<IPin*>(this), filter->Input())) {}

HRESULT CTransformOutputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return GetInterface(seeking_.get(), ppv);
    return CBaseOutputPin::QueryInterfaceExtra(riid, ppv);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pin) {
    if (!transform_->Input()->IsConnected())
        return E_UNEXPECTED; // the output type depends on the input
    HRESULT hr = CBaseOutputPin::CheckConnect(pin);
    return FAILED(hr) ? hr : transform_->CheckConnect(PINDIR_OUTPUT, pin);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType& mt) {
    if (!transform_->Input()->IsConnected())
        return E_INVALIDARG;
    return transform_->CheckTransform(transform_->Input()->CurrentMediaType(), mt);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* mt) {
    if (!transform_->Input()->IsConnected())
        return E_UNEXPECTED;
    return transform_->GetMediaType(position, mt);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType& mt) {
    HRESULT hr = CBaseOutputPin::SetMediaType(mt);
    return FAILED(hr) ? hr : transform_->SetMediaType(PINDIR_OUTPUT, mt);
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = CBaseOutputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : transform_->CompleteConnect(PINDIR_OUTPUT, receivePin);
}

HRESULT CTransformOutputPin::BreakConnect() {
    transform_->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    return transform_->DecideBufferSize(allocator, request);
}

// ---- filter -----------------------------------------------------------------------------------

CTransformFilter::CTransformFilter(const char16_t* name, REFCLSID clsid, const char16_t* inName, const char16_t* inId,
                                   const char16_t* outName, const char16_t* outId)
    : CBaseFilter(name, clsid),
      input_(std::make_unique<CTransformInputPin>(this, inName, inId)),
      output_(std::make_unique<CTransformOutputPin>(this, outName, outId)) {}

CTransformFilter::~CTransformFilter() = default;

CBasePin* CTransformFilter::GetPin(int n) {
    if (n == 0)
        return input_.get();
    if (n == 1)
        return output_.get();
    return nullptr;
}

STDMETHODIMP CTransformFilter::Stop() {
    std::lock_guard lock(filterLock_);
    if (IsStopped())
        return S_OK;
    HRESULT hr = CBaseFilter::Stop(); // state first, then the pins decommit
    std::lock_guard rl(receiveLock_);
    if (streaming_) {
        StopStreaming();
        streaming_ = false;
    }
    return hr;
}

STDMETHODIMP CTransformFilter::Pause() {
    std::lock_guard lock(filterLock_);
    bool wasStopped = IsStopped();
    if (wasStopped) {
        std::lock_guard rl(receiveLock_);
        eosDelivered_ = false;
        if (input_->IsConnected() && output_->IsConnected()) {
            HRESULT hr = StartStreaming();
            if (FAILED(hr))
                return hr;
            streaming_ = true;
        }
    }
    HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr))
        return hr;
    if (wasStopped && !input_->IsConnected() && output_->IsConnected()) {
        std::lock_guard rl(receiveLock_);
        if (!eosDelivered_) {
            eosDelivered_ = true;
            output_->DeliverEndOfStream();
        }
    }
    return S_OK;
}

HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*) { return E_UNEXPECTED; }

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* in, IMediaSample** out) {
    ComPtr<IMediaSample> o;
    HRESULT hr = output_->GetDeliveryBuffer(&o, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME s, e;
    HRESULT th = in->GetTime(&s, &e);
    if (th == S_OK)
        o->SetTime(&s, &e);
    else if (th == VFW_S_NO_STOP_TIME)
        o->SetTime(&s, nullptr);
    LONGLONG ms, me;
    if (in->GetMediaTime(&ms, &me) == S_OK)
        o->SetMediaTime(&ms, &me);
    o->SetSyncPoint(in->IsSyncPoint() == S_OK);
    o->SetDiscontinuity(in->IsDiscontinuity() == S_OK);
    o->SetPreroll(in->IsPreroll() == S_OK);
    *out = o.Detach();
    return S_OK;
}

HRESULT CTransformFilter::StreamingError(HRESULT hr) {
    input_->SetRuntimeError(hr);
    NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

HRESULT CTransformFilter::Receive(IMediaSample* in) {
    IMediaSample* raw = nullptr;
    HRESULT hr = InitializeOutputSample(in, &raw);
    if (FAILED(hr))
        return IsStopped() ? VFW_E_WRONG_STATE : hr; // decommitted while stopping
    ComPtr<IMediaSample> out = ComPtr<IMediaSample>::Attach(raw);
    hr = Transform(in, out);
    if (hr == S_FALSE)
        return S_OK;
    if (FAILED(hr))
        return StreamingError(hr);
    return output_->Deliver(out);
}

HRESULT CTransformFilter::EndOfStream() {
    eosDelivered_ = true;
    return output_->IsConnected() ? output_->DeliverEndOfStream() : S_OK;
}

HRESULT CTransformFilter::BeginFlush() { return output_->IsConnected() ? output_->DeliverBeginFlush() : S_OK; }

HRESULT CTransformFilter::EndFlush() {
    eosDelivered_ = false;
    return output_->IsConnected() ? output_->DeliverEndFlush() : S_OK;
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return output_->IsConnected() ? output_->DeliverNewSegment(start, stop, rate) : S_OK;
}

} // namespace mg
