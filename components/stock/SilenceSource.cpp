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

CSilencePin::CSilencePin(mg::CSource* filter)
    : mg::CSourceStream(filter, u"Output", u"Output"),
      mg::CMediaTimeSeeking(AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration) {}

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

STDMETHODIMP CSilencePin::GetStopPosition(LONGLONG* stop) {
    if (!stop)
        return E_POINTER;
    *stop = stop_.load();
    return S_OK;
}
STDMETHODIMP CSilencePin::GetCurrentPosition(LONGLONG*) {
    return E_NOTIMPL;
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

CSilenceSource::CSilenceSource() : mg::CSource(u"Silence Source", CLSID_SilenceSource) {
    AddPin(std::make_unique<CSilencePin>(this));
}

} // namespace stock
