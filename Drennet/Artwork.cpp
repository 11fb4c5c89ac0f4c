// Drawing of the player's bitmaps: a deep blue page with soft light bands, white glyphs with a
// faint shadow, a round glow behind a hovered button and a dark glass bar.
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace drennet {
namespace {

QImage Background() {
    QImage img(1024, 768, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 768);
    sky.setColorAt(0, QColor(14, 32, 64));
    sky.setColorAt(0.6, QColor(22, 58, 104));
    sky.setColorAt(1, QColor(8, 20, 44));
    p.fillRect(img.rect(), sky);
    // Light bands across the page.
    for (int i = 0; i < 3; ++i) {
        QPainterPath band;
        const double y = 420 + i * 90;
        band.moveTo(0, y);
        band.cubicTo(300, y - 160 + i * 30, 700, y + 120 - i * 20, 1024, y - 60);
        band.lineTo(1024, y - 20);
        band.cubicTo(700, y + 160 - i * 20, 300, y - 120 + i * 30, 0, y + 40);
        band.closeSubpath();
        p.fillPath(band, QColor(120, 180, 255, 22 + i * 8));
    }
    QRadialGradient glow(820, 140, 420);
    glow.setColorAt(0, QColor(90, 150, 230, 70));
    glow.setColorAt(1, QColor(90, 150, 230, 0));
    p.fillRect(img.rect(), glow);
    return img;
}

QImage Bar() {
    QImage img(128, 64, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(70, 74, 82));
    g.setColorAt(0.5, QColor(34, 36, 42));
    g.setColorAt(1, QColor(18, 19, 23));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(110, 116, 128));
    p.drawLine(0, 0, 127, 0);
    return img;
}

// A 64 x 64 glyph: `draw` paints in white; a soft shadow goes under it.
template <typename Draw> QImage Glyph(Draw draw) {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(1.5, 2);
    p.setBrush(QColor(0, 0, 0, 90));
    draw(p);
    p.translate(-1.5, -2);
    p.setBrush(QColor(250, 250, 250));
    draw(p);
    return img;
}

QImage Hover() {
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(32, 32, 30);
    g.setColorAt(0, QColor(150, 200, 255, 230));
    g.setColorAt(0.7, QColor(90, 150, 230, 120));
    g.setColorAt(1, QColor(90, 150, 230, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    return img;
}

QImage Render(int id) {
    switch (id) {
    case IDB_BACKGROUND:
        return Background();
    case IDB_BAR:
        return Bar();
    case IDB_HOVER:
        return Hover();
    case IDB_PLAY:
        return Glyph([](QPainter& p) {
            QPolygonF t;
            t << QPointF(23, 16) << QPointF(47, 32) << QPointF(23, 48);
            p.drawPolygon(t);
        });
    case IDB_PAUSE:
        return Glyph([](QPainter& p) {
            p.drawRoundedRect(QRectF(20, 17, 9, 30), 2, 2);
            p.drawRoundedRect(QRectF(35, 17, 9, 30), 2, 2);
        });
    case IDB_STOP:
        return Glyph([](QPainter& p) { p.drawRoundedRect(QRectF(19, 19, 26, 26), 3, 3); });
    case IDB_FULLSCREEN:
        return Glyph([](QPainter& p) {
            // Four corner marks pointing outwards.
            const QPointF corners[4] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
            for (const QPointF& c : corners) {
                const double sx = c.x() < 32 ? 1 : -1, sy = c.y() < 32 ? 1 : -1;
                QPolygonF mark;
                mark << c << QPointF(c.x() + sx * 13, c.y()) << QPointF(c.x() + sx * 13, c.y() + sy * 4)
                     << QPointF(c.x() + sx * 4, c.y() + sy * 4) << QPointF(c.x() + sx * 4, c.y() + sy * 13)
                     << QPointF(c.x(), c.y() + sy * 13);
                p.drawPolygon(mark);
            }
            p.drawRect(QRectF(25, 25, 14, 14));
        });
    default:
        return QImage();
    }
}

bool HasAlpha(int id) {
    return id == IDB_PLAY || id == IDB_STOP || id == IDB_HOVER || id == IDB_PAUSE || id == IDB_FULLSCREEN;
}

} // namespace

const BitmapResources& PlayerResources() {
    static const BitmapResources resources{&Render, &HasAlpha};
    return resources;
}

} // namespace drennet
