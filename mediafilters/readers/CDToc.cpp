// Parsing and checking the table of contents of an audio CD.
#include "CDToc.h"

namespace readers {

std::int32_t CDAddressToFrame(int m, int s, int f) { return m * 4500 + s * 75 + f - 150; }

bool ParseCDToc(const std::uint8_t* toc, std::size_t size, std::vector<CDTrackEntry>& out) {
    out.clear();
    if (!toc || size < 4)
        return false;
    const int first = toc[2], last = toc[3];
    if (first < 1 || last > 99 || first > last)
        return false;
    const std::size_t entries = std::size_t(last - first + 2); // the tracks and the lead-out
    if (4 + entries * 8 > size || entries > 100)
        return false;
    std::vector<std::int32_t> frames;
    for (std::size_t k = 0; k < entries; ++k) {
        const std::uint8_t* a = toc + 4 + k * 8 + 4;
        if (a[1] > 99 || a[2] > 59 || a[3] > 74)
            return false;
        std::int32_t frame = CDAddressToFrame(a[1], a[2], a[3]);
        if (frame < 0 || (!frames.empty() && frame <= frames.back()))
            return false;
        frames.push_back(frame);
    }
    for (std::size_t k = 0; k + 1 < entries; ++k)
        out.push_back({frames[k], frames[k + 1] - frames[k]});
    return true;
}

} // namespace readers
