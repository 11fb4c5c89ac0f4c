// CAudioSource: exact sample/time conversions and the waveform picture.
#include "AudioSource.h"

#include "ClipPictures.h"
#include "SafeArrayHolder.h"
#include "ServerClasses.h"

#include <cstring>

HRESULT CAudioSource::Create(IUnknown* punkSource) {
    clip_.Reset();
    rate_ = 0;
    channels_ = 0;
    duration_ = 0;
    cache_.Forget();
    if (!punkSource)
        return E_INVALIDARG;
    ComPtr<IAudioBuffer> clip;
    if (FAILED(punkSource->QueryInterface(IID_IAudioBuffer, clip.GetVoidAddress())) || !clip)
        return E_INVALIDARG;
    long rate = 0;
    short channels = 0;
    LONGLONG samples = 0;
    if (HRESULT hr = clip->GetFormat(&rate, &channels); FAILED(hr))
        return hr;
    if (rate <= 0 || channels <= 0)
        return E_INVALIDARG;
    if (HRESULT hr = clip->GetLength(&samples); FAILED(hr))
        return hr;
    clip_ = std::move(clip);
    rate_ = rate;
    channels_ = channels;
    duration_ = ravelin::SamplesToTime(samples, rate);
    return S_OK;
}

HRESULT CAudioSource::SetSourceFilename(BSTR bstrFilename) {
    file_ = core::BstrToUtf8(bstrFilename);
    return S_OK;
}

HRESULT CAudioSource::GetBitmap(LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight,
                                VARIANT_BOOL vbSelected, long nOverlap, IPicture** ppPicture) {
    const ravelin::PictureKey key{nBegin, nEnd, nWidth, nHeight, vbSelected, nOverlap};
    if (HRESULT hr = CachedPicture(key, ppPicture); hr != S_FALSE)
        return hr;
    if (!clip_)
        return E_INVALIDARG;
    ComPtr<IAudioClip> peaks;
    if (FAILED(clip_->QueryInterface(IID_IAudioClip, peaks.GetVoidAddress())) || !peaks)
        return E_INVALIDARG;
    CSafeArrayHolder array;
    const ULONG count = ULONG(nWidth) * 2u * ULONG(channels_);
    if (!array.Create(VT_R4, count))
        return E_OUTOFMEMORY;
    HRESULT hr = peaks->GetPeaks(ravelin::TimeToSamples(nBegin, rate_), ravelin::TimeToSamples(nEnd, rate_),
                                 array.Get());
    if (FAILED(hr))
        return hr;
    std::vector<float> values(count);
    try {
        const float* data = static_cast<const float*>(array.AccessData());
        std::memcpy(values.data(), data, std::min<std::size_t>(count, array.GetCount()) * sizeof(float));
        array.UnaccessData();
    } catch (const CSafeArrayHolder::LockError& e) {
        return e.Result();
    }
    return StoreAndWrap(key,
                        ravelin::DrawWaveform(values, int(nWidth), int(nHeight), channels_,
                                              vbSelected == VARIANT_TRUE, int(nOverlap)),
                        ppPicture);
}

HRESULT CAudioSource::GetDuration(LONGLONG* pnDuration) {
    if (!pnDuration)
        return E_POINTER;
    *pnDuration = duration_;
    return S_OK;
}

HRESULT CAudioSource::Duplicate(ITimelineSource** ppDuplicateSource) {
    if (!ppDuplicateSource)
        return E_POINTER;
    *ppDuplicateSource = nullptr;
    ComPtr<ITimelineSource> copy;
    HRESULT hr = ravelin::CreateServerObject(CLSID_AudioSource, copy);
    if (FAILED(hr))
        return hr;
    ComPtr<IAudioSource> setup;
    if (FAILED(hr = copy->QueryInterface(IID_IAudioSource, setup.GetVoidAddress())))
        return hr;
    if (clip_ && FAILED(hr = setup->Create(clip_.Get())))
        return hr;
    core::Bstr name = core::Bstr::FromUtf8(file_);
    setup->SetSourceFilename(name);
    return FinishDuplicate(std::move(copy), ppDuplicateSource);
}

HRESULT CAudioSource::SupportsTransitions(VARIANT_BOOL* pbSupportsTransitions) {
    if (!pbSupportsTransitions)
        return E_POINTER;
    *pbSupportsTransitions = VARIANT_FALSE;
    return S_OK;
}
