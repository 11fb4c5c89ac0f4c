// Start and stop positions of a title's transfer.
#include "devices/DvdPositions.h"

#include <algorithm>
#include <utility>

DvdPositions ResolveDvdPositions(std::int64_t start, std::int64_t stop, std::int64_t length) {
    auto clamp = [&](std::int64_t v) {
        if (v < 0)
            return std::int64_t(-1);
        return length > 0 ? std::min(v, length) : v;
    };
    DvdPositions p{clamp(start), clamp(stop)};
    if (p.start >= 0 && p.stop >= 0 && p.start > p.stop)
        std::swap(p.start, p.stop);
    if (p.start == 0)
        p.start = -1;
    if (length > 0 && p.stop == length)
        p.stop = -1;
    return p;
}

std::int64_t DvdTransferLength(const DvdPositions& positions, std::int64_t length) {
    const std::int64_t stop = positions.stop >= 0 ? positions.stop : std::max<std::int64_t>(length, 0);
    const std::int64_t start = positions.start >= 0 ? positions.start : 0;
    return std::max<std::int64_t>(stop - start, 0);
}
