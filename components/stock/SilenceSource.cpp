// The silence source.
#include "SilenceSource.h"

#include <algorithm>
#include <cstring>

namespace stock {

namespace {
constexpr DWORD kRate = 48000;
constexpr WORD kChannels = 2;
constexpr long kFramesPerBuffer = 4800; // 100 ms
constexpr long kBlockAlign = kChannels * 2;
} // namespace

CSilencePin::CSilencePin(mg::CSource* filter) : mg::CSourceStream(filter, u"Output", u"Output") {}

HRESULT CSilencePin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return mg::GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return mg::CSourceStream::QueryInterfaceExtra(riid, ppv);
}

HRESULT CSilencePin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = mg::MakePcmAudioType(kRate, kChannels, 16);
    return S_OK;
}

HRESULT CSilencePin::CheckMediaType(const mg::CMediaType& mt) {
    auto wfx = mt.GetWaveFormat();
    return mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_PCM && wfx &&
                   wfx->nSamplesPerSec == kRate && wfx->nChannels == kChannels && wfx->wBitsPerSample == 16
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSilencePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*) {
    ALLOCATOR_PROPERTIES want{4, kFramesPerBuffer * kBlockAlign, 1, 0}, got{};
    HRESULT hr = allocator->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    return got.cBuffers >= 1 && got.cbBuffer >= kBlockAlign ? S_OK : E_FAIL;
}

HRESULT CSilencePin::OnThreadStartPlay() {
    frames_ = 0;
    return S_OK;
}

HRESULT CSilencePin::FillBuffer(IMediaSample* sample) {
    const LONGLONG total = stop_.load() * kRate / 10'000'000;
    if (frames_ >= total)
        return S_FALSE;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    const LONGLONG frames =
        std::min<LONGLONG>({total - frames_, sample->GetSize() / kBlockAlign, kFramesPerBuffer});
    std::memset(data, 0, std::size_t(frames * kBlockAlign));
    sample->SetActualDataLength(long(frames * kBlockAlign));
    REFERENCE_TIME start = frames_ * 10'000'000 / kRate;
    REFERENCE_TIME end = (frames_ + frames) * 10'000'000 / kRate;
    sample->SetTime(&start, &end);
    sample->SetSyncPoint(TRUE);
    frames_ += frames;
    return S_OK;
}

STDMETHODIMP CSilencePin::GetCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    *caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}
STDMETHODIMP CSilencePin::CheckCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    DWORD have = 0;
    GetCapabilities(&have);
    const DWORD asked = *caps;
    *caps &= have;
    return *caps == asked ? S_OK : (*caps ? S_FALSE : E_FAIL);
}
STDMETHODIMP CSilencePin::IsFormatSupported(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}
STDMETHODIMP CSilencePin::QueryPreferredFormat(GUID* format) {
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}
STDMETHODIMP CSilencePin::GetTimeFormat(GUID* format) {
    return QueryPreferredFormat(format);
}
STDMETHODIMP CSilencePin::IsUsingTimeFormat(const GUID* format) {
    return IsFormatSupported(format);
}
STDMETHODIMP CSilencePin::SetTimeFormat(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}
STDMETHODIMP CSilencePin::GetDuration(LONGLONG* duration) {
    return GetStopPosition(duration);
}
STDMETHODIMP CSilencePin::GetStopPosition(LONGLONG* stop) {
    if (!stop)
        return E_POINTER;
    *stop = stop_.load();
    return S_OK;
}
STDMETHODIMP CSilencePin::GetCurrentPosition(LONGLONG*) {
    return E_NOTIMPL;
}
STDMETHODIMP CSilencePin::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                            const GUID* sourceFormat) {
    if (!target)
        return E_POINTER;
    if ((targetFormat && *targetFormat != TIME_FORMAT_MEDIA_TIME) ||
        (sourceFormat && *sourceFormat != TIME_FORMAT_MEDIA_TIME))
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}
STDMETHODIMP CSilencePin::SetPositions(LONGLONG*, DWORD, LONGLONG* stop, DWORD stopFlags) {
    if ((stopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning) {
        if (!stop || *stop < 0)
            return E_INVALIDARG;
        stop_ = *stop;
    }
    return S_OK;
}
STDMETHODIMP CSilencePin::GetPositions(LONGLONG* current, LONGLONG* stop) {
    if (current)
        *current = 0;
    return stop ? GetStopPosition(stop) : S_OK;
}
STDMETHODIMP CSilencePin::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    if (earliest)
        *earliest = 0;
    return latest ? GetStopPosition(latest) : S_OK;
}
STDMETHODIMP CSilencePin::SetRate(double rate) {
    return rate == 1.0 ? S_OK : E_INVALIDARG;
}
STDMETHODIMP CSilencePin::GetRate(double* rate) {
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}
STDMETHODIMP CSilencePin::GetPreroll(LONGLONG* preroll) {
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

CSilenceSource::CSilenceSource() : mg::CSource(u"Silence Source", CLSID_SilenceSource) {
    AddPin(std::make_unique<CSilencePin>(this));
}

} // namespace stock
