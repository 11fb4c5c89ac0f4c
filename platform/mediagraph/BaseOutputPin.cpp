// CBaseOutputPin: allocator negotiation and delivery downstream.
#include "mediagraph/BaseOutputPin.h"

#include "mediagraph/MemAllocator.h"

namespace mg {

CBaseOutputPin::CBaseOutputPin(CBaseFilter* filter, const char16_t* name, const char16_t* id)
    : CBasePin(filter, name, id, PINDIR_OUTPUT) {}

HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
    HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    ComPtr<IMemInputPin> input;
    hr = pin->QueryInterface(IID_IMemInputPin, input.GetVoidAddress());
    if (FAILED(hr) || !input)
        return VFW_E_NO_TRANSPORT;
    input_ = input;
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* input, IMemAllocator** allocator) {
    ALLOCATOR_PROPERTIES request{0, 0, 0, 0};
    input->GetAllocatorRequirements(&request);
    if (request.cbAlign == 0)
        request.cbAlign = 1;
    ComPtr<IMemAllocator> a;
    HRESULT hr = input->GetAllocator(&a);
    if (SUCCEEDED(hr) && a) {
        hr = DecideBufferSize(a, &request);
        if (SUCCEEDED(hr)) {
            hr = input->NotifyAllocator(a, FALSE);
            if (SUCCEEDED(hr)) {
                *allocator = a.Detach();
                return S_OK;
            }
        }
    }
    a = CMemAllocator::Create();
    if (!a)
        return E_OUTOFMEMORY;
    hr = DecideBufferSize(a, &request);
    if (FAILED(hr))
        return hr;
    hr = input->NotifyAllocator(a, FALSE);
    if (FAILED(hr))
        return hr;
    *allocator = a.Detach();
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) {
    if (!input_)
        return VFW_E_NO_TRANSPORT;
    IMemAllocator* a = nullptr;
    HRESULT hr = DecideAllocator(input_, &a);
    if (FAILED(hr))
        return hr;
    allocator_ = ComPtr<IMemAllocator>::Attach(a);
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect() {
    if (allocator_)
        allocator_->Decommit();
    allocator_ = nullptr;
    input_ = nullptr;
    return S_OK;
}

HRESULT CBaseOutputPin::Active() { return allocator_ ? allocator_->Commit() : VFW_E_NO_ALLOCATOR; }

HRESULT CBaseOutputPin::Inactive() { return allocator_ ? allocator_->Decommit() : S_OK; }

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) {
    if (!allocator_)
        return VFW_E_NO_ALLOCATOR;
    return allocator_->GetBuffer(sample, start, end, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
    if (!input_)
        return VFW_E_NOT_CONNECTED;
    return input_->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    IPin* peer = connected_.Get();
    return peer ? peer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    IPin* peer = connected_.Get();
    return peer ? peer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    IPin* peer = connected_.Get();
    return peer ? peer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    IPin* peer = connected_.Get();
    return peer ? peer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

} // namespace mg
