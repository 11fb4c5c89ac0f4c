// The media-time part of IMediaSeeking.
#include "mediagraph/MediaTimeSeeking.h"

#include "mediagraph/Uuids.h"

namespace mg {

STDMETHODIMP CMediaTimeSeeking::GetCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    *caps = capabilities_;
    return S_OK;
}
STDMETHODIMP CMediaTimeSeeking::CheckCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    const DWORD asked = *caps;
    *caps &= capabilities_;
    return *caps == asked ? S_OK : (*caps ? S_FALSE : E_FAIL);
}
STDMETHODIMP CMediaTimeSeeking::IsFormatSupported(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}
STDMETHODIMP CMediaTimeSeeking::QueryPreferredFormat(GUID* format) {
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}
STDMETHODIMP CMediaTimeSeeking::GetTimeFormat(GUID* format) {
    return QueryPreferredFormat(format);
}
STDMETHODIMP CMediaTimeSeeking::IsUsingTimeFormat(const GUID* format) {
    return IsFormatSupported(format);
}
STDMETHODIMP CMediaTimeSeeking::SetTimeFormat(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}
STDMETHODIMP CMediaTimeSeeking::GetDuration(LONGLONG* duration) {
    return GetStopPosition(duration);
}
STDMETHODIMP CMediaTimeSeeking::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                  const GUID* sourceFormat) {
    if (!target)
        return E_POINTER;
    if ((targetFormat && *targetFormat != TIME_FORMAT_MEDIA_TIME) ||
        (sourceFormat && *sourceFormat != TIME_FORMAT_MEDIA_TIME))
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}
STDMETHODIMP CMediaTimeSeeking::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    if (earliest)
        *earliest = 0;
    return latest ? GetStopPosition(latest) : S_OK;
}
STDMETHODIMP CMediaTimeSeeking::SetRate(double rate) {
    return rate == 1.0 ? S_OK : E_INVALIDARG;
}
STDMETHODIMP CMediaTimeSeeking::GetRate(double* rate) {
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}
STDMETHODIMP CMediaTimeSeeking::GetPreroll(LONGLONG* preroll) {
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

} // namespace mg
