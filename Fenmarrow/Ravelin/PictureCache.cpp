// CPictureCache: one cached bitmap per clip source.
#include "PictureCache.h"

namespace ravelin {

HRESULT CPictureCache::Store(const PictureKey& key, QImage image) {
    Forget();
    if (image.isNull())
        return E_OUTOFMEMORY;
    bitmap_ = ui::CreateBitmap(std::move(image));
    if (!bitmap_)
        return E_OUTOFMEMORY;
    key_ = key;
    ++drawings_;
    return S_OK;
}

HRESULT CPictureCache::Wrap(IPicture** picture) const {
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!bitmap_)
        return E_UNEXPECTED;
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof(PICTDESC);
    desc.picType = UINT(PICTYPE_BITMAP);
    desc.bmp.hbitmap = ui::BitmapToDword(bitmap_);
    desc.bmp.hpal = 0;
    return OleCreatePictureIndirect(&desc, IID_IPicture, FALSE, reinterpret_cast<void**>(picture));
}

void CPictureCache::Forget() {
    if (bitmap_)
        ui::DeleteBitmap(bitmap_);
    bitmap_ = nullptr;
}

} // namespace ravelin
