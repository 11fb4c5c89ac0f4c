// CAlphaBitmap's older generation: plain loading, opaque and key-coloured drawing, halftone
// resizing in place, and the bitmap of a picture object.
#include "AlphaBitmap.h"

#include "ui/qt/OlePicture.h"

#include <QPainter>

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
    IPicture* picture = nullptr;
    if (!source || FAILED(source->QueryInterface(uuidof<IPicture>(), reinterpret_cast<void**>(&picture))))
        return false;
    m_pPicture = std::shared_ptr<IUnknown>(picture, [](IUnknown* p) { p->Release(); });
    auto img = ui::PictureImage(picture);
    if (img && !img->isNull())
        m_image = img->convertToFormat(QImage::Format_RGB32);
    return true;
}
