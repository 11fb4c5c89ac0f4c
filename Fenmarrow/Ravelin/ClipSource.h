// CClipSource<T, Setup>: what both clip sources share: the dual ITimelineSource (dispatched by
// its table) beside their own set-up interface, keyed data, the file name and the picture cache.
// T is the final class; it implements GetBitmap, GetDuration, Duplicate, SupportsTransitions
// and the set-up interface.
#pragma once

#include "DispatchCall.h"
#include "KeyedData.h"
#include "PictureCache.h"

#include "core/ComObject.h"

#include <string>

namespace ravelin {

template <typename T, typename Setup>
class CClipSource : public core::ComObject<com::DispatchImpl<T, ITimelineSource>, Setup> {
    using SourceDispatch = com::DispatchImpl<T, ITimelineSource>;

public:
    static std::span<const com::DispatchEntry<T>> DispatchTable() {
        using S = ITimelineSource;
        static const com::DispatchEntry<T> kTable[] = {
            {u"GetBitmap", 1, &T::template Dispatch<&S::GetBitmap>},
            {u"GetDuration", 2, &T::template Dispatch<&S::GetDuration>},
            {u"GetSourceFilename", 3, &T::template Dispatch<&S::GetSourceFilename>},
            {u"Duplicate", 4, &T::template Dispatch<&S::Duplicate>},
            {u"SupportsTransitions", 5, &T::template Dispatch<&S::SupportsTransitions>},
        };
        return kTable;
    }
    RAVELIN_DISPATCH_HANDLER
    RAVELIN_SHARED_DISPATCH(SourceDispatch)

    STDMETHODIMP SetData(GUID guidType, BYTE* pData, long nByteCount) override {
        return data_.Set(guidType, pData, nByteCount);
    }
    STDMETHODIMP GetData(GUID guidType, BYTE* pData, long nByteCount) override {
        return data_.Get(guidType, pData, nByteCount);
    }
    STDMETHODIMP GetSourceFilename(BSTR* pbstrFilename) override {
        if (!pbstrFilename)
            return E_POINTER;
        *pbstrFilename = core::AllocBstrUtf8(file_);
        return *pbstrFilename ? S_OK : E_OUTOFMEMORY;
    }

    const CPictureCache& Cache() const { return cache_; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid == IID_IAbstractData) {
            *ppv = static_cast<IAbstractData*>(static_cast<ITimelineSource*>(this));
            this->AddRef();
            return S_OK;
        }
        return this->QueryDispatch(riid, ppv);
    }

    // The checks every GetBitmap starts with; S_FALSE when the caller must draw.
    HRESULT CachedPicture(const PictureKey& key, IPicture** ppPicture) {
        if (!ppPicture)
            return E_POINTER;
        *ppPicture = nullptr;
        if (key.width <= 0 || key.height < 3)
            return E_INVALIDARG;
        if (cache_.Holds(key))
            return cache_.Wrap(ppPicture);
        return S_FALSE;
    }
    // Stores a new drawing and hands out its picture.
    HRESULT StoreAndWrap(const PictureKey& key, QImage image, IPicture** ppPicture) {
        HRESULT hr = cache_.Store(key, std::move(image));
        return FAILED(hr) ? hr : cache_.Wrap(ppPicture);
    }
    // Copies the keyed data into a duplicate and hands it out.
    HRESULT FinishDuplicate(ComPtr<ITimelineSource> copy, ITimelineSource** out) const {
        if (HRESULT hr = data_.CopyInto(copy.Get()); FAILED(hr))
            return hr;
        *out = copy.Detach();
        return S_OK;
    }

    std::string file_; // UTF-8
    CKeyedData data_;
    CPictureCache cache_;
};

} // namespace ravelin
