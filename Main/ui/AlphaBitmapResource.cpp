// CAlphaBitmap::LoadFromResource: the main program's skin pictures by bitmap id.
#include "AlphaBitmap.h"

#include "SkinArt.h"

bool CAlphaBitmap::LoadFromResource(int id) {
    QImage img = RenderSkinBitmap(id);
    if (img.isNull()) {
        Free();
        return false;
    }
    m_image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_bAlpha = SkinBitmapHasAlpha(id);
    return true;
}
