// Drawing the disc menu.
#include "MenuRenderer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace discengines {
namespace {

QColor FromColorRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QFont MakeFont(const MenuFont& style, int pixels) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    if (!style.face.empty())
        font.setFamily(QString::fromStdString(style.face));
    font.setPixelSize(std::clamp(pixels, 1, 400));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

// The picture at `path`, or a null image when it is missing or cannot be decoded. The reader is
// limited so that a damaged header cannot ask for gigabytes.
QImage LoadBackground(const std::string& path) {
    if (path.empty())
        return {};
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > 64LL * 1024 * 1024)
        return {};
    QImage image = reader.read();
    return image.isNull() ? QImage() : image;
}

int EvenDown(int v) { return v & ~1; }
int EvenUp(int v) { return (v + 1) & ~1; }

} // namespace

QImage LoadMenuBackground(const MenuDesign& design) { return LoadBackground(design.backgroundImage); }

RenderedMenu RenderMenu(const MenuDesign& design, const std::string& heading, const std::vector<std::string>& entries,
                        QSize size) {
    return RenderMenu(design, LoadMenuBackground(design), heading, entries, size);
}

RenderedMenu RenderMenu(const MenuDesign& design, const QImage& background, const std::string& heading,
                        const std::vector<std::string>& entries, QSize size) {
    RenderedMenu menu;
    menu.picture = QImage(size, QImage::Format_RGB32);
    menu.picture.fill(FromColorRef(design.backgroundColor));
    QPainter painter(&menu.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (!background.isNull()) {
        const QSize fitted = background.size().scaled(size, Qt::KeepAspectRatio);
        const QRect target((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted.width(),
                           fitted.height());
        painter.drawImage(target, background);
    }

    // Title-safe area: about a tenth of the frame on each side.
    const int marginX = size.width() / 10;
    const int marginY = size.height() / 12;
    const int width = size.width() - 2 * marginX;

    // The heading takes at most a quarter of the frame's height.
    const QFont headingFont = MakeFont(design.heading, std::min(design.heading.size, size.height() / 4));
    const QFontMetrics headingMetrics(headingFont);
    painter.setFont(headingFont);
    painter.setPen(FromColorRef(design.heading.color));
    const QString headingText = headingMetrics.elidedText(QString::fromStdString(heading), Qt::ElideRight, width);
    const QRect headingBox(marginX, marginY, width, headingMetrics.height());
    painter.drawText(headingBox, Qt::AlignHCenter | Qt::AlignTop, headingText);

    const std::size_t count = std::min(entries.size(), kMaxMenuEntries);
    if (count == 0)
        return menu;
    const int top = std::min(headingBox.bottom() + headingMetrics.height() / 2 + 8, size.height() / 2);
    const int available = std::max(size.height() - marginY - top, int(count) * 2);
    // Smaller entries when they would not fit under the heading: each gets its share of the room.
    QFont entryFont = MakeFont(design.entry, design.entry.size);
    int line = QFontMetrics(entryFont).height() * 5 / 4;
    if (int(count) * line > available) {
        line = available / int(count);
        entryFont = MakeFont(design.entry, std::max(1, line * 3 / 5));
    }
    const QFontMetrics entryMetrics(entryFont);
    const int textHeight = std::min(entryMetrics.height(), line);
    const int marker = std::max(textHeight / 3, 2);
    painter.setFont(entryFont);
    painter.setPen(FromColorRef(design.entry.color));
    const QRect frame(QPoint(0, 0), size);
    for (std::size_t i = 0; i < count; ++i) {
        const int y = top + int(i) * line;
        const int textX = marginX + marker * 2;
        const QString text =
            entryMetrics.elidedText(QString::fromStdString(entries[i]), Qt::ElideRight, width - marker * 2);
        const QRect textBox(textX, y, width - marker * 2, textHeight);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);
        const int textWidth = std::max(entryMetrics.horizontalAdvance(text), marker);
        // Even first and last rows (spumux wants both), inside the frame.
        const int rowTop = std::min(EvenDown(y), EvenDown(size.height() - 4));
        const int rowBottom = std::clamp(EvenUp(y + textHeight), rowTop + 2, EvenDown(size.height() - 2));
        QRect button(QPoint(marginX, rowTop), QPoint(textX + textWidth, rowBottom));
        menu.buttons.push_back(button.intersected(frame));
    }
    return menu;
}

QImage ButtonPicture(const RenderedMenu& menu, QRgb color) {
    QImage picture(menu.picture.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& button : menu.buttons) {
        const int h = button.height();
        const int marker = std::max(h / 3, 4);
        // A square before the text and a line under it.
        painter.fillRect(QRect(button.left(), button.top() + (h - marker) / 2, marker, marker), QColor::fromRgba(color));
        painter.fillRect(QRect(button.left() + marker * 2, button.bottom() - 3, button.width() - marker * 2, 3),
                         QColor::fromRgba(color));
    }
    painter.end();
    // A paletted picture: two entries, the transparent one and the colour.
    return picture.convertToFormat(QImage::Format_Indexed8, {qRgba(0, 0, 0, 0), color}, Qt::ThresholdDither | Qt::AvoidDither);
}

bool CanDrawText() { return QGuiApplication::instance() != nullptr; }

void LoadPictureWriters() { QImageWriter::supportedImageFormats(); }

std::vector<std::uint8_t> EncodePng(const QImage& picture, bool fast) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's PNG quality is the inverse of zlib's effort: 90 compresses little and quickly.
    if (!picture.save(&buffer, "PNG", fast ? 90 : -1))
        return {};
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace discengines
