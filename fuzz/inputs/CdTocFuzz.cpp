// Fuzz target: a drive's read-TOC answer. A table that parses has tracks that start in order and
// lengths above zero; one that does not leaves the table empty.
#include "CDToc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<readers::CDTrackEntry> tracks;
    if (!readers::ParseCDToc(data, size, tracks)) {
        if (!tracks.empty())
            __builtin_trap();
        return 0;
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].length <= 0)
            __builtin_trap();
        if (i > 0 && tracks[i].start <= tracks[i - 1].start)
            __builtin_trap();
    }
    return 0;
}
