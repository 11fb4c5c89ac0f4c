// Fonts of the controls.
#include "ControlPaint.h"

namespace controls {

QFont ArialFont(int height, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // Liberation Sans: 2048 units per em, ascent plus descent 2288 units.
    f.setPixelSize(height * 2048 / 2288 > 0 ? height * 2048 / 2288 : 1);
    f.setBold(bold);
    return f;
}

Buffered::Buffered(QPainter& target, const ui::Rect& bounds) : m_target(target) {
    if (bounds.right <= 0 || bounds.bottom <= 0)
        return;
    m_image = QImage(bounds.right, bounds.bottom, QImage::Format_RGB32);
    m_image.fill(Qt::black);
    m_painter.begin(&m_image);
}

Buffered::~Buffered() {
    if (!Valid())
        return;
    m_painter.end();
    m_target.drawImage(0, 0, m_image);
}

} // namespace controls
