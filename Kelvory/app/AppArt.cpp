// The cover program's artwork.
#include "AppArt.h"

#include "CoverArt.h"
#include "ViewCommands.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kelvory {

namespace {

QImage TitlePart(int id) {
    const int width = id == IDB_TITLE_LEFT ? 87 : id == IDB_TITLE_RIGHT ? 343 : 12;
    QImage img(width, 40, QImage::Format_ARGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, QColor(214, 221, 232));
    g.setColorAt(0.5, QColor(176, 188, 206));
    g.setColorAt(1, QColor(132, 146, 168));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    if (id == IDB_TITLE_LEFT) {
        // A disc with its hole.
        QRadialGradient disc(30, 20, 17);
        disc.setColorAt(0, QColor(250, 250, 255));
        disc.setColorAt(0.7, QColor(170, 190, 220));
        disc.setColorAt(1, QColor(90, 110, 150));
        p.setBrush(disc);
        p.setPen(QColor(70, 84, 110));
        p.drawEllipse(QPointF(30, 20), 16, 16);
        p.setBrush(QColor(214, 221, 232));
        p.drawEllipse(QPointF(30, 20), 4, 4);
    } else if (id == IDB_TITLE_RIGHT) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 200));
        p.drawText(QRect(0, 0, width - 14, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kelvory"));
        p.setPen(QColor(60, 72, 96));
        p.drawText(QRect(0, -1, width - 15, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kelvory"));
    }
    p.setPen(QColor(110, 124, 146));
    p.drawLine(0, 0, width, 0);
    return img;
}

QImage NewCoverStrip() {
    QImage img(96, 48, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // CD: a square jewel case with a disc.
    p.setPen(QColor(60, 60, 80));
    p.setBrush(QColor(200, 214, 235));
    p.drawRect(4, 4, 40, 40);
    p.setBrush(QColor(235, 240, 250));
    p.drawEllipse(QPointF(24, 24), 15, 15);
    p.setBrush(QColor(200, 214, 235));
    p.drawEllipse(QPointF(24, 24), 4, 4);
    // DVD: a tall case.
    p.setBrush(QColor(40, 50, 90));
    p.drawRoundedRect(QRectF(56, 2, 30, 44), 3, 3);
    p.setBrush(QColor(220, 225, 240));
    p.drawRect(QRectF(60, 6, 22, 36));
    p.setPen(QColor(40, 50, 90));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(60, 6, 22, 36), Qt::AlignCenter, QStringLiteral("DVD"));
    return img;
}

QImage Render(int id) {
    switch (id) {
    case IDB_TITLE_LEFT:
    case IDB_TITLE_MIDDLE:
    case IDB_TITLE_RIGHT:
        return TitlePart(id);
    case IDB_NEW_COVER:
        return NewCoverStrip();
    default:
        return CoverResources().render(id);
    }
}

bool HasAlpha(int) {
    return false;
}

} // namespace

const BitmapResources& AppResources() {
    static const BitmapResources resources{&Render, &HasAlpha};
    return resources;
}

QIcon NewCoverIcon(int index) {
    const QImage strip = NewCoverStrip();
    QImage icon = strip.copy(index * 48, 0, 48, 48).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if ((icon.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                icon.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(icon));
}

QIcon CommandIcon(int id) {
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 56, 90);
    p.setPen(QPen(ink, 1.5));
    auto letter = [&](const QString& s) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, s);
    };
    switch (id) {
    case ID_FILE_NEW:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{5, 3}, {15, 3}, {19, 7}, {19, 21}, {5, 21}}));
        break;
    case ID_FILE_OPEN:
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({{3, 7}, {9, 7}, {11, 9}, {21, 9}, {21, 20}, {3, 20}}));
        break;
    case ID_FILE_SAVE:
        p.setBrush(QColor(90, 120, 200));
        p.drawRect(4, 4, 16, 16);
        p.setBrush(Qt::white);
        p.drawRect(8, 4, 8, 6);
        break;
    case ID_EDIT_CUT:
        p.drawLine(7, 4, 15, 16);
        p.drawLine(17, 4, 9, 16);
        p.drawEllipse(QPointF(8, 18), 3, 3);
        p.drawEllipse(QPointF(16, 18), 3, 3);
        break;
    case ID_EDIT_COPY:
        p.setBrush(Qt::white);
        p.drawRect(4, 3, 11, 13);
        p.drawRect(9, 8, 11, 13);
        break;
    case ID_EDIT_PASTE:
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(5, 5, 14, 16);
        p.setBrush(Qt::white);
        p.drawRect(9, 3, 6, 4);
        break;
    case ID_FILE_PRINT:
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(3, 10, 18, 8);
        p.setBrush(Qt::white);
        p.drawRect(7, 4, 10, 6);
        p.drawRect(7, 16, 10, 5);
        break;
    case ID_HELP:
        letter(QStringLiteral("?"));
        break;
    case ID_MODE_SELECT:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16, 20}, {13, 14}, {18, 14}}));
        break;
    case ID_MODE_RECT:
        p.setBrush(QColor(120, 160, 220));
        p.drawRect(4, 6, 16, 12);
        break;
    case ID_MODE_TEXT:
        letter(QStringLiteral("A"));
        break;
    case ID_MODE_IMAGE:
        p.setBrush(QColor(170, 210, 240));
        p.drawRect(3, 5, 18, 14);
        p.setBrush(QColor(80, 150, 80));
        p.drawPolygon(QPolygonF({{4, 18}, {10, 11}, {14, 15}, {17, 12}, {20, 18}}));
        break;
    case ID_VIEW_DISC:
        p.setBrush(QColor(220, 226, 240));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        break;
    case ID_VIEW_INLAY:
        p.setBrush(Qt::white);
        p.drawRect(2, 6, 20, 13);
        p.drawLine(5, 6, 5, 19);
        p.drawLine(19, 6, 19, 19);
        break;
    case ID_VIEW_FRONT:
        p.setBrush(Qt::white);
        p.drawRect(4, 4, 16, 16);
        letter(QStringLiteral("F"));
        break;
    case ID_VIEW_BACK:
        p.setBrush(Qt::white);
        p.drawRect(4, 4, 16, 16);
        letter(QStringLiteral("T"));
        break;
    default:
        break;
    }
    return QIcon(QPixmap::fromImage(img));
}

} // namespace kelvory
