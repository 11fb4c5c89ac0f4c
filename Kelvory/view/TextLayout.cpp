// Text object layout: lines, offsets, reference points and font size.
#include "TextLayout.h"

#include "MetricMapping.h"

#include <algorithm>
#include <cstdlib>

namespace kelvory {

std::vector<std::u16string> SplitTextLines(std::u16string_view text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else if (c != u'\r')
            lines.back() += c;
    }
    return lines;
}

bool IsVertical(int orientation) {
    return orientation == 900 || orientation == 2700;
}

std::int64_t LineLength(const TextBox& b, int orientation) {
    return IsVertical(orientation) ? std::int64_t(b.top) - b.bottom : std::int64_t(b.right) - b.left;
}

std::int64_t AlignOffset(std::int64_t length, std::int64_t width, int align) {
    if (align & 1)
        return (length - width) / 2;
    if (align & 2)
        return length - width;
    return 0;
}

LogicalPoint LineOrigin(const TextBox& b, int orientation, std::int64_t s, std::int64_t o) {
    switch (orientation) {
    case 900: return {b.right - s, b.top - o};
    case 1800: return {b.right - o, b.bottom + s};
    case 2700: return {b.left + s, b.bottom + o};
    default: return {b.left + o, b.top - s};
    }
}

std::int32_t FontUnits(LONG points, float zoom) {
    const std::int64_t pt = std::clamp<std::int64_t>(std::llabs(points), 1, 1638);
    return static_cast<std::int32_t>(static_cast<double>(ClampZoom(zoom)) * static_cast<double>(pt) * 2540.0 / 72.0);
}

} // namespace kelvory
