// Drawing of the program's pictures: a soft blue texture and band for the view, flat glyphs for
// the toolbar buttons, and the icon (a film frame with a track bar).
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace fenmarrow {
namespace {

enum Glyph { New, Open, Save, Import, Export, Cut, Copy, Paste, Split, Undo, Redo,
             ToStart, PlayAll, Play, Pause, Stop, ToEnd };

const Glyph kStandardGlyphs[] = {New, Open, Save, Import, Export, Cut, Copy, Paste, Split, Undo, Redo};
const Glyph kTransportGlyphs[] = {ToStart, PlayAll, Play, Pause, Stop, ToEnd};

void Arrow(QPainter& p, double x0, double y, double x1) {
    QPainterPath path;
    path.moveTo(x0, y);
    path.lineTo(x1, y);
    p.drawPath(path);
    const double d = x1 > x0 ? -4 : 4;
    p.drawLine(QPointF(x1, y), QPointF(x1 + d, y - 4));
    p.drawLine(QPointF(x1, y), QPointF(x1 + d, y + 4));
}

void Triangle(QPainter& p, double x, double y, double w, double h) {
    QPolygonF t;
    t << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
    p.drawPolygon(t);
}

// Draws on a 16 x 16 grid.
void DrawGlyph(QPainter& p, Glyph g) {
    const QColor ink(40, 70, 120), paper(250, 250, 250), accent(60, 150, 80);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    switch (g) {
    case New:
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        break;
    case Open:
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        break;
    case Save:
        p.setBrush(QColor(90, 120, 190));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 2.5, 7, 4));
        break;
    case Import:
        p.drawRect(QRectF(7.5, 2.5, 7, 11));
        p.setPen(QPen(accent, 1.6));
        Arrow(p, 1, 8, 9);
        break;
    case Export:
        p.drawRect(QRectF(1.5, 2.5, 7, 11));
        p.setPen(QPen(accent, 1.6));
        Arrow(p, 6, 8, 15);
        break;
    case Cut:
        p.drawLine(QPointF(4, 2), QPointF(11, 10));
        p.drawLine(QPointF(12, 2), QPointF(5, 10));
        p.drawEllipse(QPointF(4, 12), 2.2, 2.2);
        p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
        break;
    case Copy:
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        break;
    case Paste:
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(paper);
        p.drawRect(QRectF(6.5, 6.5, 7, 8));
        break;
    case Split:
        p.setBrush(QColor(120, 170, 220));
        p.drawRect(QRectF(1.5, 5.5, 6, 6));
        p.drawRect(QRectF(8.5, 5.5, 6, 6));
        p.setPen(QPen(QColor(200, 40, 40), 1.4));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        break;
    case Undo:
        p.setPen(QPen(ink, 1.8));
        Arrow(p, 14, 8, 2);
        break;
    case Redo:
        p.setPen(QPen(ink, 1.8));
        Arrow(p, 2, 8, 14);
        break;
    case ToStart:
        p.setBrush(ink);
        p.drawRect(QRectF(3, 3, 1.5, 10));
        Triangle(p, 13, 3, -8, 10);
        break;
    case PlayAll:
        p.setBrush(accent);
        Triangle(p, 2, 3, 6, 10);
        Triangle(p, 8, 3, 6, 10);
        break;
    case Play:
        p.setBrush(accent);
        Triangle(p, 4, 2, 9, 12);
        break;
    case Pause:
        p.setBrush(ink);
        p.drawRect(QRectF(4, 3, 3, 10));
        p.drawRect(QRectF(9, 3, 3, 10));
        break;
    case Stop:
        p.setBrush(QColor(190, 50, 50));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case ToEnd:
        p.setBrush(ink);
        Triangle(p, 3, 3, 8, 10);
        p.drawRect(QRectF(11.5, 3, 1.5, 10));
        break;
    }
}

QPixmap Button(Glyph g, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    DrawGlyph(p, g);
    return pm;
}

QPixmap Filled(int w, int h, const QColor& top, const QColor& bottom) {
    QPixmap pm(w, h);
    QPainter p(&pm);
    QLinearGradient grad(0, 0, 0, h);
    grad.setColorAt(0, top);
    grad.setColorAt(1, bottom);
    p.fillRect(pm.rect(), grad);
    return pm;
}

} // namespace

const std::vector<int>& ToolbarCommands(int toolbarId) {
    static const std::vector<int> standard = {57600, 57601, 57603, 0,     32843, 32849, 0,    57635,
                                              57634, 57637, 0,     32884, 0,     57643, 57644};
    static const std::vector<int> transport = {32875, 32861, 32847, 32846, 32848, 32863};
    return toolbarId == 175 ? transport : standard;
}

QPixmap ToolbarButton(int stripId, int index) {
    const bool transport = stripId == 231 || stripId == 232;
    const int size = stripId == 233 || stripId == 231 ? 32 : 16;
    const Glyph g = transport ? kTransportGlyphs[index % 6] : kStandardGlyphs[index % 11];
    return Button(g, size);
}

QPixmap ArtBitmap(int id) {
    switch (id) {
    case 226: { // main texture: a light blue wash with faint horizontal lines
        QPixmap pm = Filled(256, 256, QColor(214, 226, 242), QColor(186, 204, 230));
        QPainter p(&pm);
        p.setPen(QColor(255, 255, 255, 40));
        for (int y = 0; y < 256; y += 4)
            p.drawLine(0, y, 255, y);
        return pm;
    }
    case 227:
    case 229: { // band ends: rounded caps
        QPixmap pm(24, 40);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient grad(0, 0, 0, 40);
        grad.setColorAt(0, QColor(96, 128, 176));
        grad.setColorAt(1, QColor(52, 78, 124));
        p.setBrush(grad);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(id == 229 ? 0 : -12, 0, 36, 40), 10, 10);
        return pm;
    }
    case 228:
        return Filled(8, 40, QColor(96, 128, 176), QColor(52, 78, 124));
    case 230:
    case 233:
    case 231:
    case 232: {
        const int n = id == 231 || id == 232 ? 6 : 11;
        const int size = id == 233 || id == 231 ? 32 : 16;
        QPixmap strip(size * n, size);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        for (int i = 0; i < n; ++i)
            p.drawPixmap(i * size, 0, ToolbarButton(id, i));
        return strip;
    }
    default:
        return {};
    }
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 70, 120));
        p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2, 2);
        p.setBrush(QColor(250, 250, 250));
        for (int x = 2; x < 15; x += 3) {
            p.drawRect(QRectF(x, 2.5, 1.5, 1.5));
            p.drawRect(QRectF(x, 12, 1.5, 1.5));
        }
        p.setBrush(QColor(120, 190, 120));
        p.drawRect(QRectF(2, 5.5, 7, 2.5));
        p.setBrush(QColor(240, 180, 70));
        p.drawRect(QRectF(6, 8.5, 8, 2.5));
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace fenmarrow
