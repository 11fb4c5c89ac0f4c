// The server's two bitmaps, drawn here at their sizes (our own artwork): 201, the 8 x 8 tile of
// the film perforation bands, and 202, the 24 x 24 mark of a transition overlap, whose magenta
// pixels (0xFF00FF) are transparent.
#pragma once

#include <QImage>

namespace ravelin {
constexpr int kPerforationBitmap = 201;
constexpr int kTransitionBitmap = 202;
// The bitmap of that number (24-bit colour), or a null image.
QImage ServerBitmap(int id);
} // namespace ravelin
