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
