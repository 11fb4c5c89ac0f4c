// CAlphaBitmap's older members for premultiplied icons, per-pixel alpha drawing and the picture
// object of a bitmap.
#include "AlphaBitmap.h"

#include "ui/qt/Bitmaps.h"
#include "ui/qt/OlePicture.h"

#include <QPainter>

bool CAlphaBitmap::LoadPremultiplied(const BitmapResources& module, int id) {
    QImage img = module.render ? module.render(id) : QImage();
    if (img.isNull()) {
        Free();
        return false;
    }
    // Straight colours with their alpha, premultiplied with truncating integer division.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < img.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(row));
        for (int col = 0; col < img.width(); ++col) {
            const QRgb c = line[col];
            const unsigned a = unsigned(qAlpha(c));
            line[col] = qRgba(int(unsigned(qRed(c)) * a / 255), int(unsigned(qGreen(c)) * a / 255),
                              int(unsigned(qBlue(c)) * a / 255), int(a));
        }
    }
    m_pPicture = nullptr;
    m_image = img.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied) ? img : QImage();
    m_bAlpha = false;
    return !m_image.isNull();
}

void CAlphaBitmap::DrawAlpha(QPainter& p, int x, int y) const {
    if (m_image.isNull())
        return;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1.0);
    p.drawImage(x, y, m_image);
    p.restore();
}

IPicture* CAlphaBitmap::ToPicture() const {
    if (m_image.isNull())
        return nullptr;
    // The picture owns its handle here: the bitmap table keeps the pixels for the picture, and
    // nothing else would ever delete the handle.
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = ui::BitmapToDword(ui::CreateBitmap(m_image));
    desc.bmp.hpal = 0;
    IPicture* picture = nullptr;
    if (FAILED(OleCreatePictureIndirect(&desc, uuidof<IPicture>(), TRUE, reinterpret_cast<void**>(&picture)))) {
        ui::DeleteBitmap(ui::BitmapFromDword(desc.bmp.hbitmap));
        return nullptr;
    }
    return picture;
}
