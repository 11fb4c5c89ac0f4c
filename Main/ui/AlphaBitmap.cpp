// Skin picture drawing over QPainter.
#include "AlphaBitmap.h"

#include "SkinArt.h"

#include "ui/NineGrid.h"

#include <QPainter>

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

void CAlphaBitmap::Draw(int x, int y, QPainter& p, int opacity) const {
    DrawStretched(p, opacity, {x, y, x + Width(), y + Height()}, {0, 0, Width(), Height()});
}

void CAlphaBitmap::DrawStretched(QPainter& p, int opacity, const ui::Rect& d, const ui::Rect& s) const {
    if (m_image.isNull() || d.IsEmpty() || s.IsEmpty())
        return;
    p.save();
    p.setOpacity(m_bAlpha ? opacity / 255.0 : 1.0);
    const bool same = d.Width() == s.Width() && d.Height() == s.Height();
    p.setRenderHint(QPainter::SmoothPixmapTransform, !same);
    p.drawImage(QRect(d.left, d.top, d.Width(), d.Height()), m_image, QRect(s.left, s.top, s.Width(), s.Height()));
    p.restore();
}

void CAlphaBitmap::DrawSkin(int corner, QPainter& p, const ui::Rect& d) const {
    const auto pieces = ui::MakeSkinPieces(corner, Width(), Height(), d.Width(), d.Height());
    for (const ui::SkinPiece& piece : pieces)
        DrawStretched(p, 255, piece.dest.Offset(d.left, d.top), piece.source);
}
