// The start and stop positions of a DVD title's transfer, made consistent with the title: a start
// alone runs to the end, a start after the stop is swapped with it, and positions beyond the title
// are brought back to its end. Positions in 100 ns units, -1 for unset.
#pragma once

#include <cstdint>

struct DvdPositions {
    std::int64_t start = -1;
    std::int64_t stop = -1;
    bool operator==(const DvdPositions&) const = default;
};

// `length` is the title's length (0 or less when unknown: no clamping).
DvdPositions ResolveDvdPositions(std::int64_t start, std::int64_t stop, std::int64_t length);

// How long the transfer of those positions runs: from the start (0 when unset) to the stop (the
// title's end when unset); 0 when the length is unknown and no stop is set.
std::int64_t DvdTransferLength(const DvdPositions& positions, std::int64_t length);
