// CBaseInputPin: a push-model input pin (IMemInputPin).
//
// Threads: Receive/EndOfStream/NewSegment run on the upstream streaming thread; BeginFlush and
// EndFlush on the thread that seeks; the allocator calls on the control thread.
// Locks: the connection and the allocator are guarded by the filter lock; the flushing flag and
// the runtime error are atomics that Receive reads without a lock. Derived filters serialise
// their own Receive work with a receive lock of their own (see CTransformFilter).
// Ownership: the pin holds the allocator it was told to use (NotifyAllocator) or made.
#pragma once

#include "mediagraph/BasePin.h"

#include <atomic>

namespace mg {

class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(CBaseFilter* filter, const char16_t* name, const char16_t* id);

    MG_DECLARE_IUNKNOWN(CBasePin)

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
    // Base checks only (stopped: VFW_E_WRONG_STATE, flushing: S_FALSE, earlier failure: that
    // failure); derived pins call it first and then process the sample.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // IPin
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;
    HRESULT Active() override;

    bool IsFlushing() const { return flushing_.load(std::memory_order_acquire); }
    // A failure on the streaming path: later Receive calls return it until the filter restarts.
    void SetRuntimeError(HRESULT hr) { runtimeError_.store(hr, std::memory_order_release); }
    HRESULT RuntimeError() const { return runtimeError_.load(std::memory_order_acquire); }
    IMemAllocator* Allocator() const { return allocator_.Get(); }
    bool IsReadOnly() const { return readOnly_; }
    // The checks of Receive/EndOfStream: S_OK when the sample may be processed.
    HRESULT CheckStreaming();

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

    ComPtr<IMemAllocator> allocator_;
    bool readOnly_ = false;
    std::atomic<bool> flushing_{false};
    std::atomic<HRESULT> runtimeError_{S_OK};
};

} // namespace mg
