// Palette building for graphics objects: an RGB picture becomes palette indices and a table of
// Y, Cr, Cb, T entries. Entry 0 is fully transparent and never used by a pixel; colours take the
// next id in the order they first appear (top row first), compared by their (Y, Cb, Cr), the
// first occurrence's opacity staying. Pure white gets `whiteOpacity`, every other colour is
// opaque (T 255). A picture with more distinct colours than `maxColours` is reduced with
// libimagequant and each colour mapped to the nearest entry by (Y, Cb, Cr) distance; white stays
// an entry of its own.
#pragma once

#include "GraphicsSegments.h"
#include "PictureReader.h"

#include <cstdint>
#include <vector>

namespace oltaric {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;   // width x height, top row first
    std::vector<PaletteEntry> entries;   // ids 0 .. size - 1, entry 0 transparent
    bool reduced = false;                // the colours went through the quantiser
};

// BT.601 studio range, truncated: Y = 0.25678 R + 0.50413 G + 0.0979 B + 16, and so on.
PaletteEntry YCbCrEntry(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t t);

// False only when the quantiser fails (out of memory).
bool BuildIndexedPicture(const RgbPicture& picture, std::uint8_t whiteOpacity, int maxColours, IndexedPicture& out);

} // namespace oltaric
