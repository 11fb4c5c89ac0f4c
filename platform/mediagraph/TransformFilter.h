// CTransformFilter: one input, one output; each input sample becomes at most one output sample
// on the upstream streaming thread (the filter has no thread of its own).
//
// Threads: Receive/EndOfStream/NewSegment on the upstream thread; state changes on the control
// thread.
// Locks: receiveLock_ serialises Receive and EndOfStream with Stop: Stop takes the filter lock,
// marks the filter stopped and decommits the allocators (a Receive blocked in GetDeliveryBuffer
// wakes), then takes receiveLock_ to wait for a Receive in progress before StopStreaming.
// Order: filter lock -> receiveLock_. Receive never takes the filter lock.
// Ownership: the filter owns both pins.
//
// Hooks: Transform (S_FALSE = deliver nothing for this sample), CheckInputType, CheckTransform,
// GetMediaType (output types), DecideBufferSize, StartStreaming/StopStreaming, EndOfStream.
// When the input is unconnected and the output connected, the filter sends end of stream
// downstream at Pause, so an unused branch never holds up the graph's completion.
#pragma once

#include "mediagraph/BaseFilter.h"
#include "mediagraph/BaseInputPin.h"
#include "mediagraph/BaseOutputPin.h"
#include "mediagraph/PosPassThru.h"

#include <memory>
#include <mutex>

namespace mg {

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
public:
    CTransformInputPin(CTransformFilter* filter, const char16_t* name, const char16_t* id);
    HRESULT CheckMediaType(const CMediaType& mt) override;
    HRESULT SetMediaType(const CMediaType& mt) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CTransformFilter* transform_;
};

class CTransformOutputPin : public CBaseOutputPin {
public:
    CTransformOutputPin(CTransformFilter* filter, const char16_t* name, const char16_t* id);
    HRESULT CheckMediaType(const CMediaType& mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT SetMediaType(const CMediaType& mt) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CTransformFilter* transform_;
    std::unique_ptr<CPosPassThru> seeking_;
};

class CTransformFilter : public CBaseFilter {
public:
    // Pin names and identifiers: "XForm In"/"In" and "XForm Out"/"Out" unless given.
    CTransformFilter(const char16_t* name, REFCLSID clsid, const char16_t* inName = u"XForm In",
                     const char16_t* inId = u"In", const char16_t* outName = u"XForm Out", const char16_t* outId = u"Out");

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // --- hooks ---
    virtual HRESULT CheckInputType(const CMediaType& in) = 0;
    virtual HRESULT CheckTransform(const CMediaType& in, const CMediaType& out) = 0;
    virtual HRESULT GetMediaType(int position, CMediaType* out) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // Fills `out` from `in`; S_FALSE drops the sample. The base has copied times and flags.
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
    // The whole per-sample step; override for filters that deliver zero or many samples per input
    // (call Output()->GetDeliveryBuffer/Deliver yourself). Runs under the receive lock.
    virtual HRESULT Receive(IMediaSample* in);
    // End of stream on the input (flush delayed output here); the base then passes it on.
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    virtual HRESULT StartStreaming() { return S_OK; }
    virtual HRESULT StopStreaming() { return S_OK; }
    virtual HRESULT SetMediaType(PIN_DIRECTION, const CMediaType&) { return S_OK; }
    virtual HRESULT CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
    virtual HRESULT CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }
    virtual HRESULT BreakConnect(PIN_DIRECTION) { return S_OK; }

    CTransformInputPin* Input() { return input_.get(); }
    CTransformOutputPin* Output() { return output_.get(); }
    std::mutex& ReceiveLock() { return receiveLock_; }

protected:
    ~CTransformFilter() override;
    // Output buffer for `in`, with its times and flags copied.
    HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);
    // A streaming failure: EC_ERRORABORT to the graph, later samples refused.
    HRESULT StreamingError(HRESULT hr);

    std::mutex receiveLock_;
    std::unique_ptr<CTransformInputPin> input_;
    std::unique_ptr<CTransformOutputPin> output_;
    bool eosDelivered_ = false;
    bool streaming_ = false;

    friend class CTransformInputPin;
};

} // namespace mg
