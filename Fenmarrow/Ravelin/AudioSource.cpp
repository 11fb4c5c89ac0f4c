// CAudioSource: exact sample/time conversions and the waveform picture.
#include "AudioSource.h"

#include "ClipPictures.h"
#include "SafeArrayHolder.h"
#include "ServerClasses.h"

#include <cstring>

std::span<const com::DispatchEntry<CAudioSource>> CAudioSource::DispatchTable() {
    using T = CAudioSource;
    using S = ITimelineSource;
    static const com::DispatchEntry<T> kTable[] = {
        {u"GetBitmap", 1, &T::Dispatch<&S::GetBitmap>},
        {u"GetDuration", 2, &T::Dispatch<&S::GetDuration>},
        {u"GetSourceFilename", 3, &T::Dispatch<&S::GetSourceFilename>},
        {u"Duplicate", 4, &T::Dispatch<&S::Duplicate>},
        {u"SupportsTransitions", 5, &T::Dispatch<&S::SupportsTransitions>},
    };
    return kTable;
}

HRESULT CAudioSource::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAbstractData) {
        *ppv = static_cast<IAbstractData*>(static_cast<ITimelineSource*>(this));
        AddRef();
        return S_OK;
    }
    return QueryDispatch(riid, ppv);
}

HRESULT CAudioSource::SetData(GUID guidType, BYTE* pData, long nByteCount) {
    return data_.Set(guidType, pData, nByteCount);
}

HRESULT CAudioSource::GetData(GUID guidType, BYTE* pData, long nByteCount) {
    return data_.Get(guidType, pData, nByteCount);
}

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

HRESULT CAudioSource::GetBitmap(LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight, VARIANT_BOOL vbSelected,
                                long nOverlap, IPicture** ppPicture) {
    if (!ppPicture)
        return E_POINTER;
    *ppPicture = nullptr;
    if (nWidth <= 0 || nHeight < 3)
        return E_INVALIDARG;
    const ravelin::PictureKey key{nBegin, nEnd, nWidth, nHeight, vbSelected, nOverlap};
    if (cache_.Holds(key))
        return cache_.Wrap(ppPicture);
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
    hr = cache_.Store(key, ravelin::DrawWaveform(values, int(nWidth), int(nHeight), channels_,
                                                 vbSelected == VARIANT_TRUE, int(nOverlap)));
    if (FAILED(hr))
        return hr;
    return cache_.Wrap(ppPicture);
}

HRESULT CAudioSource::GetDuration(LONGLONG* pnDuration) {
    if (!pnDuration)
        return E_POINTER;
    *pnDuration = duration_;
    return S_OK;
}

HRESULT CAudioSource::GetSourceFilename(BSTR* pbstrFilename) {
    if (!pbstrFilename)
        return E_POINTER;
    *pbstrFilename = core::AllocBstrUtf8(file_);
    return *pbstrFilename ? S_OK : E_OUTOFMEMORY;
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
    if (FAILED(hr = data_.CopyInto(copy.Get())))
        return hr;
    *ppDuplicateSource = copy.Detach();
    return S_OK;
}

HRESULT CAudioSource::SupportsTransitions(VARIANT_BOOL* pbSupportsTransitions) {
    if (!pbSupportsTransitions)
        return E_POINTER;
    *pbSupportsTransitions = VARIANT_FALSE;
    return S_OK;
}
