// Skin picture drawing over QPainter, and the older generation's plain, keyed and picture
// bitmaps.
#include "AlphaBitmap.h"

#include "ui/NineGrid.h"
#include "ui/qt/OlePicture.h"

#include <QPainter>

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

bool CAlphaBitmap::LoadPlain(const QImage& resource) {
    m_pPicture = nullptr;
    m_bAlpha = false;
    m_image = resource.isNull() ? QImage() : resource.convertToFormat(QImage::Format_RGB32);
    return !m_image.isNull();
}

void CAlphaBitmap::DrawOpaque(QPainter& p, int x, int y) const {
    if (!m_image.isNull())
        p.drawImage(x, y, m_image);
}

void CAlphaBitmap::DrawTransparent(QPainter& p, int x, int y, const QColor& key) const {
    if (m_image.isNull())
        return;
    // The masked copy: key-coloured pixels become fully transparent.
    QImage masked = m_image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key.rgb() & 0xFFFFFF;
    for (int row = 0; row < masked.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int col = 0; col < masked.width(); ++col)
            if ((line[col] & 0xFFFFFF) == k)
                line[col] = 0;
    }
    p.drawImage(x, y, masked);
}

void CAlphaBitmap::Stretch(int cx, int cy) {
    if (cx <= 0 || cy <= 0) {
        m_image = QImage();
        return;
    }
    if (!m_image.isNull() && (m_image.width() != cx || m_image.height() != cy))
        m_image = m_image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool CAlphaBitmap::LoadFromPicture(IUnknown* source) {
    Free();
    m_pPicture = nullptr;
    ComPtr<IPicture> picture;
    if (!source || FAILED(source->QueryInterface(uuidof<IPicture>(), picture.GetVoidAddress())))
        return false;
    m_pPicture = ComPtr<IUnknown>(static_cast<IUnknown*>(picture.Get()));
    auto img = ui::PictureImage(picture.Get());
    if (img && !img->isNull())
        m_image = img->convertToFormat(QImage::Format_RGB32);
    return true;
}
