// Drawing with the platform's semantics over QPainter, for code written against them: fills and
// frames whose right and bottom edges are exclusive, 1-pixel dotted pens that set every other
// pixel, raster operations (copy, XOR, AND, OR, inverted destination), text with the platform's
// alignment flags and end ellipsis, halftone stretching and alpha blending of premultiplied
// pictures with a constant alpha.
#pragma once

#include "ui/Rect.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

namespace ui {

// Text flags, as the platform's text drawing takes them.
enum TextFlags : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

enum class RasterOp { Copy, Xor, And, Or, InvertDest };

class Canvas {
public:
    explicit Canvas(QPainter& painter) : m_p(painter) {}

    void SetRasterOp(RasterOp op);
    RasterOp GetRasterOp() const { return m_op; }

    // Fills (l, t) to (r - 1, b - 1).
    void FillRect(const Rect& r, const QColor& c);
    // A 1-pixel frame just inside the rectangle.
    void FrameRect(const Rect& r, const QColor& c);
    // The frame drawn with a dotted pen (focus rectangles, selection marks).
    void DottedFrame(const Rect& r, const QColor& c);
    // A horizontal or vertical dotted line from (x0, y0) up to, not including, (x1, y1); the
    // first pixel is set, then every other one.
    void DottedLine(Point from, Point to, const QColor& c);

    // Draws or (with DT_CALCRECT) only measures the text; returns the height of the text drawn.
    // With DT_CALCRECT, `r` receives the rectangle the text needs.
    int DrawText(const QString& text, Rect& r, unsigned flags, const QColor& colour);

    // Copies `src` of the picture onto `dest` at its size, or stretched smoothly (halftone) when
    // the sizes differ.
    void StretchBlt(const QImage& picture, const Rect& dest, const Rect& src);
    // Blends a premultiplied picture with per-pixel alpha and a constant alpha 0..255.
    void AlphaBlend(const QImage& picture, const Rect& dest, const Rect& src, int constantAlpha);

    QPainter& Painter() { return m_p; }

private:
    QPainter& m_p;
    RasterOp m_op = RasterOp::Copy;
};

// The text `text` shortened with "..." to fit `width` in `font`, as DT_END_ELLIPSIS does.
QString EndEllipsis(const QString& text, const QFont& font, int width);

} // namespace ui
