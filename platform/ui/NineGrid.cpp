// Nine-grid rectangles of skins.
#include "ui/NineGrid.h"

namespace ui {

std::array<Rect, 9> MakeNineGrid(int c, int w, int h) {
    return {{
        {0, 0, c, c},
        {0, c, c, h - c},
        {0, h - c, c, h},
        {c, 0, w - c, c},
        {c, c, w - c, h - c},
        {c, h - c, w - c, h},
        {w - c, 0, w, c},
        {w - c, c, w, h - c},
        {w - c, h - c, w, h},
    }};
}

namespace {

// Left column x 0..half, empty middle, right column half..w; for both grids alike.
void CollapseColumns(std::array<Rect, 9>& g, int w) {
    const int half = w / 2;
    for (int i = 0; i < 3; ++i) {
        g[i].left = 0;
        g[i].right = half;
        g[3 + i].left = g[3 + i].right = half;
        g[6 + i].left = half;
        g[6 + i].right = w;
    }
}

void CollapseRows(std::array<Rect, 9>& g, int h) {
    const int half = h / 2;
    for (int col = 0; col < 3; ++col) {
        Rect& top = g[col * 3];
        Rect& mid = g[col * 3 + 1];
        Rect& bottom = g[col * 3 + 2];
        top.top = 0;
        top.bottom = half;
        mid.top = mid.bottom = half;
        bottom.top = half;
        bottom.bottom = h;
    }
}

} // namespace

std::array<SkinPiece, 9> MakeSkinPieces(int c, int srcW, int srcH, int dstW, int dstH) {
    std::array<Rect, 9> src = MakeNineGrid(c, srcW, srcH);
    std::array<Rect, 9> dst = MakeNineGrid(c, dstW, dstH);
    if (dstW < 2 * c) {
        CollapseColumns(src, dstW);
        CollapseColumns(dst, dstW);
    }
    if (dstH < 2 * c) {
        CollapseRows(src, dstH);
        CollapseRows(dst, dstH);
    }
    std::array<SkinPiece, 9> pieces;
    for (int i = 0; i < 9; ++i)
        pieces[i] = {src[i], dst[i]};
    return pieces;
}

} // namespace ui
