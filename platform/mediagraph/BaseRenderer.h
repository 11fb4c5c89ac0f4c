// CBaseRenderer: a filter with one input pin and no outputs that consumes samples: null
// renderers, file writers, video surfaces, audio devices.
//
// Threads: Receive/EndOfStream on the upstream streaming thread; state changes on the control
// thread. In Paused a sample waits until Run (or Stop/flush); in Running with a clock it waits
// until its start time (stream time), without a clock it is rendered at once.
// Locks: receiveLock_ is held for the whole of Receive/EndOfStream. waitLock_/waitCv_ guard the
// waits; Stop and BeginFlush wake them before Stop takes receiveLock_ (filter lock ->
// receiveLock_ -> waitLock_), so Stop returns after the sample in progress is done and
// OnStopStreaming (closing files) has run.
// End of stream: OnEndOfStream runs (finish writing), then EC_COMPLETE goes to the graph once the
// filter runs. A failing DoRenderSample or OnEndOfStream sends EC_ERRORABORT instead, and no
// EC_COMPLETE follows until the filter restarts.
// Pins: display name "Input", identifier "In" unless given. The filter answers IMediaSeeking
// (passed upstream, current position = the last rendered sample end) and IAMFilterMiscFlags.
#pragma once

#include "mediagraph/BaseFilter.h"
#include "mediagraph/BaseInputPin.h"
#include "mediagraph/PosPassThru.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace mg {

class CBaseRenderer;

class CRendererInputPin : public CBaseInputPin {
public:
    CRendererInputPin(CBaseRenderer* renderer, const char16_t* name, const char16_t* id);
    HRESULT CheckMediaType(const CMediaType& mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT SetMediaType(const CMediaType& mt) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CBaseRenderer* renderer_;
};

class CBaseRenderer : public CBaseFilter, public IAMFilterMiscFlags {
public:
    CBaseRenderer(const char16_t* name, REFCLSID clsid, const char16_t* pinName = u"Input", const char16_t* pinId = u"In");

    MG_DECLARE_IUNKNOWN(CBaseFilter)
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

    // --- hooks ---
    virtual HRESULT CheckMediaType(const CMediaType& mt) = 0;
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;
    virtual HRESULT GetMediaType(int, CMediaType*) { return VFW_S_NO_MORE_ITEMS; }
    virtual HRESULT SetMediaType(const CMediaType&) { return S_OK; }
    virtual HRESULT CompleteConnect(IPin*) { return S_OK; }
    virtual HRESULT BreakConnect() { return S_OK; }
    // Stopped -> paused (open files here) and back (close them); under the receive lock.
    virtual HRESULT OnStartStreaming() { return S_OK; }
    virtual HRESULT OnStopStreaming() { return S_OK; }
    // Finish what the end of stream needs (flush buffers); failure: EC_ERRORABORT.
    virtual HRESULT OnEndOfStream() { return S_OK; }
    virtual HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }
    // Further interfaces of the input pin (must AddRef what it returns).
    virtual HRESULT PinQueryInterface(REFIID, void**) { return E_NOINTERFACE; }
    // False (default true): samples are rendered at once even with a clock.
    virtual bool UsesClock() { return true; }
    // True (default false): samples are rendered while paused too (an audio device queueing
    // ahead of its paused output); otherwise a sample waits in Paused until Run.
    virtual bool RendersWhilePaused() { return false; }
    // Paused, the transition is complete once a sample is cued (waiting or, when rendered while
    // paused, taken) or the end of stream came: VFW_S_STATE_INTERMEDIATE until then.
    STDMETHODIMP GetState(DWORD msTimeout, FILTER_STATE* state) override;

    CRendererInputPin* Input() { return input_.get(); }
    bool HasSeenEndOfStream();
    // The streaming path failed: EC_ERRORABORT, the input refuses further samples.
    HRESULT StreamingError(HRESULT hr);

protected:
    ~CBaseRenderer() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    friend class CRendererInputPin;
    HRESULT ReceiveSample(IMediaSample* sample);
    HRESULT ReceiveEndOfStream();
    // Waits until the sample may be rendered; false when stopped or flushing meanwhile.
    bool WaitForRenderTime(IMediaSample* sample);
    void WakeWaiters();
    void SendCompleteLocked();

    std::unique_ptr<CRendererInputPin> input_;
    std::unique_ptr<CPosPassThru> seeking_;
    std::mutex receiveLock_;
    std::mutex waitLock_;
    std::condition_variable waitCv_;
    unsigned wakeups_ = 0; // bumped by Stop/flush/Run under waitLock_
    // Under waitLock_:
    bool eos_ = false;
    bool completeSent_ = false;
    bool failed_ = false;
    bool streaming_ = false;
    bool cued_ = false; // a sample arrived since the filter left Stopped or was flushed
};

} // namespace mg
