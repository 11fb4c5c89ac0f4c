// Skin artwork of the controls, drawn at load time: knob bodies and pointer dots, slider thumbs
// and grooves, meter bars and frames, the header picture and band.
#include "art/SkinArt.h"

#include <QPainter>
#include <QPainterPath>

namespace skin {
namespace {

QImage Blank(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QImage Knob(int size, bool focused) {
    QImage img = Blank(size, size, kMagenta);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 80));
    p.drawEllipse(0, 0, size - 1, size - 1);
    QRadialGradient g(size * 0.4, size * 0.35, size * 0.6);
    g.setColorAt(0, QColor(190, 200, 215));
    g.setColorAt(1, QColor(70, 85, 110));
    p.setBrush(g);
    p.drawEllipse(2, 2, size - 5, size - 5);
    if (focused) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 200, 60), 1));
        p.drawEllipse(1, 1, size - 3, size - 3);
    }
    return img;
}

QImage Dot(bool focused) {
    QImage img = Blank(5, 5, kMagenta);
    QColor c = focused ? QColor(255, 170, 30) : QColor(240, 240, 240);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (!((x == 0 || x == 4) && (y == 0 || y == 4)))
                img.setPixelColor(x, y, c);
    return img;
}

QImage Thumb(int w, int h, bool focused) {
    QImage img = Blank(w, h, kMagenta);
    QPainter p(&img);
    p.setPen(QColor(20, 40, 80));
    p.setBrush(focused ? QColor(235, 220, 150) : QColor(190, 200, 215));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.setPen(QColor(60, 70, 90));
    if (w < h)
        p.drawLine(w / 2, 4, w / 2, h - 5);
    else
        p.drawLine(4, h / 2, w - 5, h / 2);
    return img;
}

// A groove piece across the thumb's full height (horizontal) or width (vertical).
QImage Groove(int w, int h, bool horizontal, int cap) {
    QImage img = Blank(w, h, kMagenta);
    QPainter p(&img);
    const QColor dark(8, 30, 70), rim(90, 120, 170);
    if (horizontal) {
        int y0 = h / 2 - 3;
        p.fillRect(cap == 1 ? 2 : 0, y0, cap == 0 ? w : w - 2 - (cap == 2 ? 0 : 0), 6, dark);
        p.fillRect(0, y0, w, 1, rim);
        p.fillRect(0, y0 + 5, w, 1, rim);
        if (cap == 1)
            p.fillRect(0, y0, 1, 6, rim);
        if (cap == 2)
            p.fillRect(w - 1, y0, 1, 6, rim);
    } else {
        int x0 = w / 2 - 3;
        p.fillRect(x0, 0, 6, h, dark);
        p.fillRect(x0, 0, 1, h, rim);
        p.fillRect(x0 + 5, 0, 1, h, rim);
        if (cap == 1)
            p.fillRect(x0, 0, 6, 1, rim);
        if (cap == 2)
            p.fillRect(x0, h - 1, 6, 1, rim);
    }
    return img;
}

// A meter bar slice: the zone colour with a lighter centre line along the bar.
QImage Bar(int w, int h, const QColor& c) {
    QImage img = Blank(w, h, c);
    QColor light = c.lighter(130);
    if (w == 1)
        for (int y = 3; y < 6; ++y)
            img.setPixelColor(0, y, light);
    else
        for (int x = 3; x < 6; ++x)
            img.setPixelColor(x, 0, light);
    return img;
}

QImage Frame(int w, int h, bool horizontal, int cap) {
    QImage img = Blank(w, h, QColor(6, 22, 52));
    QPainter p(&img);
    const QColor rim(60, 90, 140);
    if (horizontal) {
        p.fillRect(0, 0, w, 1, rim);
        p.fillRect(0, h - 1, w, 1, rim);
        if (cap == 1)
            p.fillRect(0, 0, 1, h, rim), img.setPixelColor(0, 0, kMagenta), img.setPixelColor(0, h - 1, kMagenta);
        if (cap == 2)
            p.fillRect(w - 1, 0, 1, h, rim), img.setPixelColor(w - 1, 0, kMagenta),
                img.setPixelColor(w - 1, h - 1, kMagenta);
    } else {
        p.fillRect(0, 0, 1, h, rim);
        p.fillRect(w - 1, 0, 1, h, rim);
        if (cap == 1)
            p.fillRect(0, 0, w, 1, rim);
        if (cap == 2)
            p.fillRect(0, h - 1, w, 1, rim);
    }
    return img;
}

QImage HeaderLeft() {
    QImage img(113, 59, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 59);
    g.setColorAt(0, QColor(236, 242, 248));
    g.setColorAt(1, QColor(176, 198, 222));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 92, 141));
    p.drawEllipse(14, 12, 34, 34);
    p.setBrush(QColor(236, 242, 248));
    QPainterPath play;
    play.moveTo(26, 20);
    play.lineTo(40, 29);
    play.lineTo(26, 38);
    play.closeSubpath();
    p.drawPath(play);
    return img;
}

QImage HeaderBand() {
    QImage img(323, 59, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 59);
    g.setColorAt(0, QColor(236, 242, 248));
    g.setColorAt(1, QColor(176, 198, 222));
    p.fillRect(img.rect(), g);
    p.fillRect(0, 58, 323, 1, QColor(120, 150, 185));
    return img;
}

// 32 x 32 icons of the media list with straight alpha: a folder, a film strip, a note.
QImage Icon(int kind) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 230) {
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 80));
        p.drawRoundedRect(QRectF(2.5, 6.5, 12, 6), 2, 2);
        p.drawRoundedRect(QRectF(2.5, 9.5, 27, 18), 2, 2);
    } else if (kind == 231) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 50));
        p.drawRoundedRect(QRectF(3, 5, 26, 22), 2, 2);
        p.setBrush(QColor(230, 230, 235));
        for (int i = 0; i < 5; ++i) {
            p.drawRect(QRectF(5 + i * 5, 7, 3, 3));
            p.drawRect(QRectF(5 + i * 5, 22, 3, 3));
        }
        p.setBrush(QColor(90, 150, 220));
        p.drawRect(QRectF(6, 12, 20, 8));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 170));
        p.drawEllipse(QRectF(5, 20, 9, 7));
        p.drawEllipse(QRectF(18, 17, 9, 7));
        p.drawRect(QRectF(12, 5, 2.5, 19));
        p.drawRect(QRectF(25, 3, 2.5, 18));
        p.drawPolygon(QPolygonF({QPointF(12, 5), QPointF(27.5, 2), QPointF(27.5, 7), QPointF(12, 10)}));
    }
    return img;
}

bool HasAlpha(int id) {
    return id >= 230 && id <= 232;
}

} // namespace

const BitmapResources& Resources() {
    static const BitmapResources table{Bitmap, HasAlpha};
    return table;
}

QImage Bitmap(int id) {
    switch (id) {
    case 210:
    case 211:
        return Knob(47, id == 210);
    case 250:
    case 251:
        return Knob(29, id == 250);
    case 219:
    case 220:
        return Dot(id == 219);
    case 234:
    case 237:
        return Thumb(23, 35, id == 234);
    case 240:
    case 242:
        return Thumb(35, 23, id == 240);
    case 235:
        return Groove(6, 35, true, 1);
    case 236:
        return Groove(1, 35, true, 0);
    case 238:
        return Groove(6, 35, true, 2);
    case 233:
        return Groove(35, 6, false, 1);
    case 241:
        return Groove(35, 1, false, 0);
    case 239:
        return Groove(35, 6, false, 2);
    case 207:
        return Bar(1, 12, QColor(40, 200, 70));
    case 209:
        return Bar(1, 12, QColor(240, 210, 40));
    case 208:
        return Bar(1, 12, QColor(230, 50, 40));
    case 214:
        return Bar(12, 1, QColor(40, 200, 70));
    case 206:
        return Bar(12, 1, QColor(240, 210, 40));
    case 218:
        return Bar(12, 1, QColor(230, 50, 40));
    case 222:
        return Frame(6, 12, true, 1);
    case 223:
        return Frame(1, 12, true, 0);
    case 221:
        return Frame(6, 12, true, 2);
    case 217:
        return Frame(12, 6, false, 1);
    case 216:
        return Frame(12, 1, false, 0);
    case 215:
        return Frame(12, 6, false, 2);
    case 248:
        return HeaderLeft();
    case 247:
        return HeaderBand();
    case 230:
    case 231:
    case 232:
        return Icon(id);
    default:
        return QImage();
    }
}

CAlphaBitmap Load(int id) {
    CAlphaBitmap b;
    b.LoadPlain(Bitmap(id));
    return b;
}

} // namespace skin
