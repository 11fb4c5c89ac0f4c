// The controls' skin bitmaps, drawn by code at the sizes of their resource ids (24-bit pictures
// with magenta where they are transparent, and the media list's 32-bit icons), loaded into the
// older bitmap class.
#pragma once

#include "AlphaBitmap.h"

#include <QColor>
#include <QImage>

namespace skin {

inline const QColor kMagenta(255, 0, 255);

// The bitmap of a resource id; a null image for an unknown id. The media list's icons 230
// (folder), 231 (video) and 232 (audio) are 32 x 32 with alpha.
QImage Bitmap(int id);
// The library's bitmap resources.
const BitmapResources& Resources();

// The bitmap of a resource id loaded plain (empty for an unknown id), as each paint loads it.
CAlphaBitmap Load(int id);

} // namespace skin
