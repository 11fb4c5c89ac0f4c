// CPosPassThru: seeking passed to the upstream output pin.
#include "mediagraph/PosPassThru.h"

namespace mg {

HRESULT CPosPassThru::Upstream(ComPtr<IMediaSeeking>& out) {
    ComPtr<IPin> peer;
    {
        std::lock_guard lock(input_->Filter()->FilterLock());
        peer = input_->GetConnected();
    }
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = peer->QueryInterface(IID_IMediaSeeking, out.GetVoidAddress());
    return FAILED(hr) || !out ? E_NOTIMPL : S_OK;
}

#define MG_PASS(call)                  \
    ComPtr<IMediaSeeking> up;          \
    HRESULT hr = Upstream(up);         \
    if (FAILED(hr))                    \
        return hr;                     \
    return up->call

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    ComPtr<IMediaSeeking> up;
    HRESULT hr = Upstream(up);
    if (FAILED(hr)) {
        *caps = haveRendered_.load() ? AM_SEEKING_CanGetCurrentPos : 0;
        return haveRendered_.load() ? S_OK : hr;
    }
    hr = up->GetCapabilities(caps);
    if (SUCCEEDED(hr) && haveRendered_.load())
        *caps |= AM_SEEKING_CanGetCurrentPos;
    return hr;
}
STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* caps) { MG_PASS(CheckCapabilities(caps)); }
STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* format) { MG_PASS(IsFormatSupported(format)); }
STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* format) { MG_PASS(QueryPreferredFormat(format)); }
STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* format) { MG_PASS(GetTimeFormat(format)); }
STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* format) { MG_PASS(IsUsingTimeFormat(format)); }
STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* format) { MG_PASS(SetTimeFormat(format)); }
STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* duration) { MG_PASS(GetDuration(duration)); }
STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* stop) { MG_PASS(GetStopPosition(stop)); }
STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* current) {
    if (!current)
        return E_POINTER;
    if (haveRendered_.load(std::memory_order_acquire)) {
        *current = rendered_.load(std::memory_order_acquire);
        return S_OK;
    }
    MG_PASS(GetCurrentPosition(current));
}
STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) {
    MG_PASS(ConvertTimeFormat(target, targetFormat, source, sourceFormat));
}
STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    if ((currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning)
        ResetRenderedPosition();
    MG_PASS(SetPositions(current, currentFlags, stop, stopFlags));
}
STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* current, LONGLONG* stop) {
    ComPtr<IMediaSeeking> up;
    HRESULT hr = Upstream(up);
    if (FAILED(hr))
        return hr;
    hr = up->GetPositions(current, stop);
    if (SUCCEEDED(hr) && current && haveRendered_.load())
        *current = rendered_.load();
    return hr;
}
STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest) { MG_PASS(GetAvailable(earliest, latest)); }
STDMETHODIMP CPosPassThru::SetRate(double rate) { MG_PASS(SetRate(rate)); }
STDMETHODIMP CPosPassThru::GetRate(double* rate) { MG_PASS(GetRate(rate)); }
STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* preroll) { MG_PASS(GetPreroll(preroll)); }

#undef MG_PASS

} // namespace mg
