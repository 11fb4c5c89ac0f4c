// CBaseOutputPin: a push-model output pin: allocator negotiation at connection, delivery of
// samples, end of stream, flushes and segments to the connected input pin.
//
// Threads: the Deliver* calls run on the filter's streaming thread (or the upstream one for
// transforms); connection and Active/Inactive on the control thread.
// Locks: connection fields are guarded by the filter lock and are not changed while the filter
// is active, so the streaming thread reads them without a lock.
// Ownership: the pin holds the allocator and the peer's IMemInputPin while connected.
// Active commits the allocator, Inactive decommits it (which wakes a GetDeliveryBuffer waiter).
#pragma once

#include "mediagraph/BasePin.h"

namespace mg {

class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(CBaseFilter* filter, const char16_t* name, const char16_t* id);

    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Sets the buffer count and size on the allocator (SetProperties); `request` holds what the
    // input pin asked for (zeros when nothing).
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // Tries the input pin's allocator, then one of our own.
    virtual HRESULT DecideAllocator(IMemInputPin* input, IMemAllocator** allocator);

    HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags);
    HRESULT Deliver(IMediaSample* sample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    IMemAllocator* Allocator() const { return allocator_.Get(); }
    IMemInputPin* InputPin() const { return input_.Get(); }

protected:
    ComPtr<IMemAllocator> allocator_;
    ComPtr<IMemInputPin> input_;
};

} // namespace mg
