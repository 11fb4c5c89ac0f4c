// Where the lines of a text object go: the lines of its expanded text, the line length along
// the reading direction, the reference point (top-left of the unrotated line) of each line for
// the four orientations, and the font height in logical units.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvory {

// The text split at "\n" with every "\r" removed; each line counts, an empty one included.
std::vector<std::u16string> SplitTextLines(std::u16string_view text);

// The normalised, zoomed rectangle a text is laid out in (y upward: top >= bottom).
struct TextBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// True for the orientations that read along the y axis (900, 2700).
bool IsVertical(int orientation);
// The line length A: the box's height for vertical orientations, else its width.
std::int64_t LineLength(const TextBox& box, int orientation);
// The offset o of a line of width w: centred, right-aligned or 0 (alignment bits 0 and 1).
std::int64_t AlignOffset(std::int64_t length, std::int64_t width, int align);

struct LogicalPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const LogicalPoint&) const = default;
};
// The reference point of a line after s units of earlier lines, with offset o.
LogicalPoint LineOrigin(const TextBox& box, int orientation, std::int64_t s, std::int64_t o);

// The font's cell height in logical units: zoom x points x 2540 / 72, truncated, with the
// points clamped to 1..1638.
std::int32_t FontUnits(LONG points, float zoom);

} // namespace kelvory
