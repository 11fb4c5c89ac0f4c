// CPosPassThru: IMediaSeeking that passes every call to the output pin upstream of an input pin
// (the SDK idea of the same name). Transform output pins and renderers expose it, so the graph's
// seeking reaches the source or demultiplexer. A renderer can override the current position
// with what it has actually rendered (SetRenderedPosition).
// Threads: any; the upstream pin is looked up per call under the owner filter's lock.
// Ownership: a member of its owner; AddRef/Release/QueryInterface go to `owner`.
#pragma once

#include "mediagraph/BasePin.h"

#include <atomic>

namespace mg {

class CPosPassThru : public IMediaSeeking {
public:
    CPosPassThru(IUnknown* owner, CBasePin* input) : owner_(owner), input_(input) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return owner_->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return owner_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return owner_->Release(); }

    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    // The stream time the owner has processed up to (sample end time); used for
    // GetCurrentPosition once set. ResetRenderedPosition forgets it.
    void SetRenderedPosition(REFERENCE_TIME t) {
        rendered_.store(t, std::memory_order_release);
        haveRendered_.store(true, std::memory_order_release);
    }
    void ResetRenderedPosition() { haveRendered_.store(false, std::memory_order_release); }

private:
    HRESULT Upstream(ComPtr<IMediaSeeking>& out);

    IUnknown* owner_;
    CBasePin* input_;
    std::atomic<REFERENCE_TIME> rendered_{0};
    std::atomic<bool> haveRendered_{false};
};

} // namespace mg
