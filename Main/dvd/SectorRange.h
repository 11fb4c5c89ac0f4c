// CSectorRange: a run of 2048-byte sectors of a title set's VOB files, counted from the start of
// its first VOB file. The end is exclusive (one past the last sector), as the VOB reader takes it.
#pragma once

#include <cstdint>

namespace dvd {

struct CSectorRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0; // one past the last sector
    std::uint32_t Count() const { return end > start ? end - start : 0; }
    bool operator==(const CSectorRange&) const = default;
};

} // namespace dvd
