// The controls' skin bitmaps, drawn by code at the sizes of their resource ids (24-bit pictures
// with magenta where they are transparent), loaded into the older bitmap class.
#pragma once

#include "AlphaBitmap.h"

#include <QColor>
#include <QImage>

namespace skin {

inline const QColor kMagenta(255, 0, 255);

// The bitmap of a resource id; a null image for an unknown id.
QImage Bitmap(int id);

// The bitmap of a resource id loaded plain (empty for an unknown id), as each paint loads it.
CAlphaBitmap Load(int id);

} // namespace skin
