// VmgIfo: the video manager information file (VIDEO_TS.IFO): the number of title sets and the
// disc's title table, which gives each title's set and its number within the set.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dvd {

struct VmgTitle {
    unsigned angles = 0;
    unsigned chapters = 0;
    unsigned titleSet = 0;      // 1-based
    unsigned titleInSet = 0;    // 1-based
};

struct VmgIfo {
    unsigned titleSets = 0;
    std::vector<VmgTitle> titles;
};

bool ParseVmgIfo(std::span<const std::uint8_t> file, VmgIfo& out, std::string& error);

} // namespace dvd
