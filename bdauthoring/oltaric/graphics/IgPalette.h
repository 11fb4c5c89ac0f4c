// The one palette of a menu page, shared by all its button pictures. Pure white is transparent
// (index 255, so buttons need not be rectangles) and never takes an entry. When the pictures
// hold at most 254 other colours (compared by truncated Y, Cb, Cr), every colour keeps its exact
// value, the most used taking the lowest ids, ties in order of first appearance. Above that,
// libimagequant chooses 254 colours over all the pictures together and every pixel takes the
// entry nearest by its full (Y, Cb, Cr) distance.
#pragma once

#include "GraphicsSegments.h"
#include "PictureReader.h"

#include <cstdint>
#include <vector>

namespace oltaric {

constexpr std::uint8_t kTransparentIndex = 255;
constexpr int kMaxPageColours = 254;

struct PagePalette {
    std::vector<PaletteEntry> entries;              // the PDS: ids 0 .. 255
    std::vector<std::vector<std::uint8_t>> indices; // per picture, width x height, top row first
    int coloursUsed = 0;                            // ids 1 .. coloursUsed carry picture colours
    bool reduced = false;
};

// False only when the quantiser fails.
bool BuildPagePalette(const std::vector<RgbPicture>& pictures, PagePalette& out);

} // namespace oltaric
