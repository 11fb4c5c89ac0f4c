// CAlphaBitmap's solid one-pixel picture (the player's translucent panels and progress fill).
#include "AlphaBitmap.h"

#include "core/Types.h"

void CAlphaBitmap::MakeSolid(unsigned colour) {
    m_pPicture = nullptr;
    m_image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_image.setPixel(0, 0, qRgba(GetRValue(colour), GetGValue(colour), GetBValue(colour), 255));
    m_bAlpha = true;
}
