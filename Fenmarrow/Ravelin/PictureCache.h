// CPictureCache: the last picture a clip source drew and the six GetBitmap arguments it was drawn
// for. The cache owns its bitmap handle (deleted when a new picture replaces it and with the
// cache); the OLE pictures it hands out share the pixels, so one kept past the next drawing still
// shows the older picture.
#pragma once

#include "ravelin/Ravelin.h"

#include <QImage>

namespace ravelin {

struct PictureKey {
    LONGLONG begin = 0;
    LONGLONG end = 0;
    long width = 0;
    long height = 0;
    VARIANT_BOOL selected = VARIANT_FALSE;
    long overlap = 0;
    bool operator==(const PictureKey&) const = default;
};

class CPictureCache {
public:
    CPictureCache() = default;
    CPictureCache(const CPictureCache&) = delete;
    CPictureCache& operator=(const CPictureCache&) = delete;
    ~CPictureCache() { Forget(); }

    bool Holds(const PictureKey& key) const { return bitmap_ && key == key_; }
    // Replaces the cached picture (E_OUTOFMEMORY for a null image).
    HRESULT Store(const PictureKey& key, QImage image);
    // A new OLE picture of the cached bitmap, not owning the handle.
    HRESULT Wrap(IPicture** picture) const;
    void Forget();

    // Pictures drawn so far (the tests count redrawing).
    long Drawings() const { return drawings_; }

private:
    HBITMAP bitmap_ = nullptr;
    PictureKey key_;
    long drawings_ = 0;
};

} // namespace ravelin
