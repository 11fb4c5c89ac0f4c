// The controls' skin bitmaps, drawn by code at the sizes of their resource ids (24-bit pictures
// with magenta where they are transparent), and the ways the controls draw them: opaque,
// magenta-keyed transparent, and stretched along one direction with halftone smoothing.
#pragma once

#include <QColor>
#include <QImage>

class QPainter;

namespace skin {

inline const QColor kMagenta(255, 0, 255);

// The bitmap of a resource id; a null image for an unknown id.
QImage Bitmap(int id);

void DrawOpaque(QPainter& p, const QImage& img, int x, int y);
// Draws every pixel that is not the key colour.
void DrawTransparent(QPainter& p, const QImage& img, int x, int y, const QColor& key = kMagenta);
// The picture stretched (halftone) to w x h.
QImage Stretch(const QImage& img, int w, int h);

} // namespace skin
