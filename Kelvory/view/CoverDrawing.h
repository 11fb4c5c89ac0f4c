// Drawing of a canvas's objects, shared by the cover view and printing. The painter's transform
// is the high-metric mapping (0.01 mm, y upward, MetricMapping::Transform) with the canvas's
// top-left corner at the logical origin; objects are clipped to the canvas (the ring between
// the outer circle and the hole on the disc), texts also to their own rectangles.
#pragma once

#include "LogFont.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>

#include <functional>
#include <string>

class CBaseObject;
class CCanvas;
class QPainter;

namespace kelvory {

// COLORREF (0x00BBGGRR) as a colour.
QColor FromColorRef(std::int32_t colorRef);

// The clip region of a canvas at a zoom in logical units: its rectangle, or on the disc the
// inscribed ellipse minus the hole.
QPainterPath CanvasClipPath(const CCanvas& canvas, float zoom);

// The font of a text object's record whose cell height is `cellUnits` logical units; "Arial"
// when the record names no face.
QFont MakeFont(const LOGFONTW& record, std::int32_t cellUnits);

// Expands the fields of a text (the document's ExpandFields).
using FieldExpander = std::function<std::u16string(std::u16string_view)>;

// Draws every object of the canvas, head first, clipped to the canvas.
void DrawObjects(const CCanvas& canvas, QPainter& p, float zoom, const FieldExpander& expand);

// The canvas area in white: (0, -height) to (width, 0), zoomed.
void DrawCanvasArea(const CCanvas& canvas, QPainter& p, float zoom);
// The guides: vertical dotted lines at their x on the booklets and the inlay, dotted circles
// inset by their value on the disc.
void DrawGuides(const CCanvas& canvas, QPainter& p, float zoom);
// A dotted pen one device pixel wide.
QPen DottedPen(QRgb rgb);

// The text of string 150 with the path in place of %s.
QString MissingPictureText(const std::u16string& path);

} // namespace kelvory
