// Drawing the transition pictures from the wipe masks.
#include "TransitionPictures.h"

#include "editing/WipeMask.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace fenmarrow {
namespace {

constexpr int kMargin = 6;
const QColor kEarlier(28, 64, 132);
const QColor kLater(240, 150, 40);

} // namespace

QImage TransitionPicture(int value) {
    const auto& codes = editing::OfferedWipeCodes();
    if (value != 0 && !std::binary_search(codes.begin(), codes.end(), value))
        return {};
    const int size = kTransitionPictureSize, inner = size - 2 * kMargin;
    QImage content(inner, inner, QImage::Format_RGB32);
    if (value == 0) {
        for (int y = 0; y < inner; ++y)
            for (int x = 0; x < inner; ++x) {
                const double w = double(x + y) / double(2 * (inner - 1));
                content.setPixel(x, y, qRgb(int(kEarlier.red() * (1 - w) + kLater.red() * w),
                                            int(kEarlier.green() * (1 - w) + kLater.green() * w),
                                            int(kEarlier.blue() * (1 - w) + kLater.blue() * w)));
            }
    } else {
        // Two stages of the wipe, so that its direction shows: the later clip where the wipe is
        // at a third, a lighter tint of it where it has reached two thirds.
        const auto early = editing::WipeMask(value, inner, inner, 1.0 / 3.0);
        const auto late = editing::WipeMask(value, inner, inner, 2.0 / 3.0);
        const QColor tint = QColor(kLater).lighter(140);
        for (int y = 0; y < inner; ++y)
            for (int x = 0; x < inner; ++x) {
                const std::size_t i = std::size_t(y * inner + x);
                content.setPixel(x, y, (early[i] ? kLater : late[i] ? tint : kEarlier).rgb());
            }
    }
    QImage picture(size, size, QImage::Format_RGB888);
    picture.fill(QColor::fromRgb(kTransitionKey));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false); // no blend with the key colour at the edge
    QPainterPath frame;
    frame.addRoundedRect(QRectF(kMargin, kMargin, inner, inner), 10, 10);
    p.setClipPath(frame);
    p.drawImage(kMargin, kMargin, content);
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    return picture;
}

} // namespace fenmarrow
