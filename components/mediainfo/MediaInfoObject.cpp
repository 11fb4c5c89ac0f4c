// The media-information COM object.
#include "MediaInfoObject.h"

#include "core/Text.h"

#include <cstring>

namespace mediainfo {

namespace {
constexpr HRESULT kNotOpen = E_UNEXPECTED;
}

STDMETHODIMP CMediaInfoObject::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CMediaInfoObject::Open(BSTR path) {
    if (!path || SysStringLen(path) == 0)
        return E_INVALIDARG;
    return reader_.Open(core::BstrToUtf8(path));
}

STDMETHODIMP CMediaInfoObject::GetDuration(double* seconds) {
    if (!seconds)
        return E_POINTER;
    if (!reader_.IsOpen())
        return kNotOpen;
    *seconds = reader_.DurationSeconds();
    return S_OK;
}

STDMETHODIMP CMediaInfoObject::GetVideoSize(SHORT* width, SHORT* height) {
    if (!width || !height)
        return E_POINTER;
    if (!reader_.IsOpen())
        return kNotOpen;
    int w = 0, h = 0;
    if (HRESULT hr = reader_.VideoSize(&w, &h); FAILED(hr))
        return hr;
    *width = SHORT(w);
    *height = SHORT(h);
    return S_OK;
}

STDMETHODIMP CMediaInfoObject::GetThumbnail(double position, LONG width, LONG height, SAFEARRAY** bitmap) {
    if (!bitmap)
        return E_POINTER;
    *bitmap = nullptr;
    if (!reader_.IsOpen())
        return kNotOpen;
    std::vector<std::uint8_t> bytes;
    if (HRESULT hr = reader_.Thumbnail(position, width, height, &bytes); FAILED(hr))
        return hr;
    SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, ULONG(bytes.size()));
    if (!sa)
        return E_OUTOFMEMORY;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(sa, &data))) {
        SafeArrayDestroy(sa);
        return E_FAIL;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(sa);
    *bitmap = sa;
    return S_OK;
}

STDMETHODIMP CMediaInfoObject::HasStreams(VARIANT_BOOL* video, VARIANT_BOOL* audio) {
    if (!video || !audio)
        return E_POINTER;
    if (!reader_.IsOpen())
        return kNotOpen;
    *video = reader_.HasVideo() ? VARIANT_TRUE : VARIANT_FALSE;
    *audio = reader_.HasAudio() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CMediaInfoObject::GetAudioFormat(LONG* samplesPerSecond, SHORT* channels, SHORT* bitsPerSample) {
    if (!samplesPerSecond || !channels || !bitsPerSample)
        return E_POINTER;
    if (!reader_.IsOpen())
        return kNotOpen;
    int rate = 0, ch = 0, bits = 0;
    if (HRESULT hr = reader_.AudioFormat(&rate, &ch, &bits); FAILED(hr))
        return hr;
    *samplesPerSecond = rate;
    *channels = SHORT(ch);
    *bitsPerSample = SHORT(bits);
    return S_OK;
}

STDMETHODIMP CMediaInfoObject::GetFrameRate(double* framesPerSecond) {
    if (!framesPerSecond)
        return E_POINTER;
    if (!reader_.IsOpen())
        return kNotOpen;
    return reader_.FrameRate(framesPerSecond);
}

} // namespace mediainfo
