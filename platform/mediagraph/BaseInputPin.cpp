// CBaseInputPin: allocator handling and the state checks of the push model.
#include "mediagraph/BaseInputPin.h"

#include "mediagraph/MemAllocator.h"

namespace mg {

CBaseInputPin::CBaseInputPin(CBaseFilter* filter, const char16_t* name, const char16_t* id)
    : CBasePin(filter, name, id, PINDIR_INPUT) {}

HRESULT CBaseInputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), ppv);
    return CBasePin::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
    if (!allocator)
        return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (!allocator_)
        allocator_ = CMemAllocator::Create();
    if (!allocator_)
        return E_OUTOFMEMORY;
    return allocator_.CopyTo(allocator);
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    if (!allocator)
        return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    allocator_ = allocator;
    readOnly_ = readOnly != FALSE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

HRESULT CBaseInputPin::CheckStreaming() {
    if (filter_->IsStopped())
        return VFW_E_WRONG_STATE;
    if (IsFlushing())
        return S_FALSE;
    HRESULT err = RuntimeError();
    if (FAILED(err))
        return err;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    return CheckStreaming();
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed) {
    if (!samples || !processed)
        return E_POINTER;
    *processed = 0;
    HRESULT hr = S_OK;
    while (*processed < count) {
        hr = Receive(samples[*processed]);
        if (hr != S_OK)
            break;
        ++*processed;
    }
    return hr;
}

STDMETHODIMP CBaseInputPin::EndOfStream() { return CheckStreaming(); }

STDMETHODIMP CBaseInputPin::BeginFlush() {
    flushing_.store(true, std::memory_order_release);
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
    flushing_.store(false, std::memory_order_release);
    runtimeError_.store(S_OK, std::memory_order_release);
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect() {
    if (allocator_)
        allocator_->Decommit();
    allocator_ = nullptr;
    readOnly_ = false;
    return S_OK;
}

HRESULT CBaseInputPin::Active() {
    flushing_.store(false, std::memory_order_release);
    runtimeError_.store(S_OK, std::memory_order_release);
    return S_OK;
}

HRESULT CBaseInputPin::Inactive() {
    if (allocator_)
        allocator_->Decommit();
    return S_OK;
}

} // namespace mg
