// What the controls' painting shares: the common colours and the "Arial" fonts (Liberation Sans
// on this system) at the platform's cell heights.
#pragma once

#include "ui/Rect.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace controls {

inline const QColor kBackground(16, 74, 168);
inline const QColor kLineColor(204, 225, 235);

// A colour of the platform's 0x00BBGGRR form.
inline QColor FromColorRef(unsigned long c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// A font whose cell (ascent plus descent) is `height` pixels, as a positive font height asks.
QFont ArialFont(int height, bool bold = false);

// Double buffering: everything is painted into an image of (bounds right) x (bounds bottom)
// pixels with the bounds unchanged, and copied to the target at (0, 0) when the buffer goes.
class Buffered {
public:
    Buffered(QPainter& target, const ui::Rect& bounds);
    ~Buffered();
    Buffered(const Buffered&) = delete;
    Buffered& operator=(const Buffered&) = delete;
    bool Valid() const { return !m_image.isNull(); }
    QPainter& Painter() { return m_painter; }

private:
    QPainter& m_target;
    QImage m_image;
    QPainter m_painter;
};

} // namespace controls
