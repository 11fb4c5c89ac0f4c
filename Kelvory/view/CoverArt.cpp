// The cover program's artwork: a quiet blue-grey desk behind the canvas.
#include "CoverArt.h"

#include <QLinearGradient>
#include <QPainter>

namespace kelvory {

QImage RenderCoverBitmap(int id) {
    if (id != IDB_VIEW_BACKGROUND)
        return {};
    QImage img(256, 256, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, QColor(112, 128, 150));
    g.setColorAt(1, QColor(62, 74, 92));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 14));
    for (int x = -256; x < 256; x += 8)
        p.drawLine(x, 256, x + 256, 0);
    return img;
}

bool CoverBitmapHasAlpha(int) {
    return false;
}

const BitmapResources& CoverResources() {
    static const BitmapResources resources{&RenderCoverBitmap, &CoverBitmapHasAlpha};
    return resources;
}

} // namespace kelvory
