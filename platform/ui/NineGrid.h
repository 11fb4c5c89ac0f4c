// The nine rectangles of a skin whose corners keep their size while edges and centre stretch,
// and the source/destination pairs a skin is drawn with.
#pragma once

#include "ui/Rect.h"

#include <array>

namespace ui {

// Column by column: left column top to bottom, then the middle one, then the right one.
std::array<Rect, 9> MakeNineGrid(int corner, int width, int height);

struct SkinPiece {
    Rect source;
    Rect dest;
};

// The nine pieces of a skin with corner `corner` from a source of srcW x srcH onto a destination
// of dstW x dstH (destination relative to its own top-left corner). A destination narrower than
// two corners has no middle column, and its halves take the same columns of the source; the same
// for the rows of a low destination.
std::array<SkinPiece, 9> MakeSkinPieces(int corner, int srcW, int srcH, int dstW, int dstH);

} // namespace ui
