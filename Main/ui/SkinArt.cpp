// Generated artwork: soft blue gradients and rounded frames in the suite's colours.
#include "SkinArt.h"

#include "ThemeIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage Gradient(int w, int h, QColor top, QColor bottom) {
    QImage img = Blank(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    return img;
}

QImage RoundedBox(int w, int h, int radius, QColor fill, QColor edge, int alpha) {
    QImage img = Blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor f = fill;
    f.setAlpha(alpha);
    p.setPen(QPen(edge, 2));
    p.setBrush(f);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), radius, radius);
    return img;
}

QImage Background() {
    QImage img = Gradient(1024, 768, QColor(70, 110, 170), QColor(18, 38, 78));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(255, 255, 255, 10 + 4 * i));
        p.drawEllipse(QPointF(820 - 90 * i, 120 + 60 * i), 260 - 30 * i, 260 - 30 * i);
    }
    return img;
}

QImage Arrow(bool right) {
    QImage img = Blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 150));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QPainterPath tri;
    if (right) {
        tri.moveTo(12, 9);
        tri.lineTo(23, 16);
        tri.lineTo(12, 23);
    } else {
        tri.moveTo(20, 9);
        tri.lineTo(9, 16);
        tri.lineTo(20, 23);
    }
    tri.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(tri);
    return img;
}

QImage Cancel(bool hot) {
    QImage img = Blank(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hot ? QColor(230, 60, 50) : QColor(160, 40, 35));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(QPen(Qt::white, 2.5));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
    return img;
}

// A device icon: a rounded tile with a simple emblem per kind.
QImage DeviceIcon(int id, QColor colour) {
    QImage img = Blank(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 9, 9);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(Qt::NoBrush);
    switch (id % 4) {
    case 0: p.drawRect(QRectF(13, 14, 22, 15)); p.drawLine(QPointF(18, 35), QPointF(30, 35)); break;
    case 1: p.drawEllipse(QRectF(12, 12, 24, 24)); p.drawEllipse(QRectF(21, 21, 6, 6)); break;
    case 2: p.drawRoundedRect(QRectF(17, 10, 14, 28), 3, 3); break;
    default: p.drawRoundedRect(QRectF(10, 16, 28, 16), 6, 6); break;
    }
    return img;
}

QImage TransferIcon() {
    QImage img = Blank(40, 40);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath a;
    a.moveTo(6, 15);
    a.lineTo(22, 15);
    a.lineTo(22, 7);
    a.lineTo(36, 20);
    a.lineTo(22, 33);
    a.lineTo(22, 25);
    a.lineTo(6, 25);
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(a);
    return img;
}

QImage AboutPicture() {
    QImage img = Gradient(400, 300, QColor(235, 242, 252), QColor(160, 190, 230));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 150, 60));
    p.drawEllipse(QPointF(330, 60), 120, 120);
    return img;
}

// The media list's check box, 24 x 24: a white rounded square, with a green tick when checked.
QImage CheckBox(bool checked) {
    QImage img = Blank(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 100, 120), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
    if (checked) {
        p.setPen(QPen(QColor(40, 120, 60), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10.5, 16), QPointF(17, 8)}));
    }
    return img;
}

// A generic file picture from the icon theme, else a drawn tile.
QImage Generic(const char* themeName, int id) {
    QImage img = ThemePicture(themeName, 48);
    return img.isNull() ? DeviceIcon(id, QColor::fromHsv((id * 47) % 360, 150, 190)) : img;
}

} // namespace

bool SkinBitmapHasAlpha(int id) {
    return !(id == 327 || id == 329 || id == 330 || id == 331 || id == 343 || id == 344 || id == 346);
}

QImage RenderSkinBitmap(int id) {
    switch (id) {
    case 327: return Background();
    case 330: return Gradient(12, 40, QColor(225, 232, 242), QColor(170, 185, 210));
    case 329: return Gradient(343, 40, QColor(215, 225, 240), QColor(160, 178, 206));
    case 331: return Gradient(87, 40, QColor(215, 225, 240), QColor(160, 178, 206));
    case 336: return RoundedBox(343, 40, 14, QColor(255, 255, 255), QColor(120, 140, 170), 150);
    case 337: return RoundedBox(343, 40, 14, QColor(70, 160, 90), QColor(40, 110, 60), 230);
    case 338: return Cancel(false);
    case 339: return Cancel(true);
    case 311: return RoundedBox(139, 72, 16, QColor(245, 248, 252), QColor(255, 255, 255), 235);
    case 310: return RoundedBox(64, 768, 16, QColor(245, 248, 252), QColor(255, 255, 255), 235);
    case 332: return Arrow(true);
    case 333: return Arrow(false);
    case 314: return TransferIcon();
    case 346: return AboutPicture();
    case 341: return Generic("folder", id);
    case 342: return Generic("video-x-generic", id);
    case 351: return Generic("audio-x-generic", id);
    case 343: return Gradient(8, 50, QColor(205, 222, 246), QColor(160, 190, 232)); // selected, focused
    case 344: return Gradient(8, 50, QColor(232, 235, 240), QColor(208, 213, 222)); // selected
    case 365: return CheckBox(false);
    case 366: return CheckBox(true);
    case 377: return RoundedBox(231, 21, 8, QColor(70, 160, 90), QColor(40, 110, 60), 255);
    case 378: return RoundedBox(231, 21, 8, QColor(250, 250, 250), QColor(140, 150, 170), 255);
    default: break;
    }
    if (id >= 300 && id < 400)
        return DeviceIcon(id, QColor::fromHsv((id * 47) % 360, 150, 190));
    return {};
}

QImage RenderToolbarIcon(int index) {
    QImage img = Blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[5] = {{200, 120, 40}, {120, 70, 170}, {40, 130, 90}, {40, 90, 170}, {60, 140, 200}};
    p.setPen(Qt::NoPen);
    p.setBrush(colours[std::clamp(index, 0, 4)]);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    p.setPen(QPen(Qt::white, 2.2));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0: p.drawEllipse(QRectF(8, 8, 16, 16)); p.drawEllipse(QRectF(14, 14, 4, 4)); break; // disc cover
    case 1: p.drawRect(QRectF(7, 10, 18, 12)); p.drawLine(QPointF(7, 14), QPointF(25, 14)); break; // film
    case 2: p.drawEllipse(QRectF(10, 10, 12, 12)); p.drawLine(QPointF(16, 5), QPointF(16, 9)); break; // settings
    case 3: for (int y = 10; y <= 22; y += 6) p.drawLine(QPointF(9, y), QPointF(23, y)); break; // list
    default: p.drawArc(QRectF(11, 7, 10, 10), 0, 180 * 16); p.drawLine(QPointF(16, 17), QPointF(16, 20));
             p.drawPoint(QPointF(16, 24)); break; // question mark
    }
    return img;
}
