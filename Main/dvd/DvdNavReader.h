// CDvdNavReader: reads the title sets of a video DVD and their titles through the disc files.
//
// Sets are read in number order, VTS_01, VTS_02, … up to the first number of which neither the
// information file nor its backup copy exists. An information file that cannot be read or is
// refused is read again from its .BUP copy; a set refused in both is listed with its error and
// gives no titles, and the other sets still list.
//
// Runs on the caller's thread; the disc must stay open while reading.
#pragma once

#include "dvd/TitleInfo.h"
#include "dvd/TitleSetInfo.h"

#include "discfiles/DiscFiles.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dvd {

struct DvdTitles {
    std::vector<std::unique_ptr<CTitleSetInfo>> titleSets;
    std::vector<std::unique_ptr<CTitleInfo>> titles; // numbered for the user from 1 in this order
    void Clear() {
        titles.clear();
        titleSets.clear();
    }
};

class CDvdNavReader {
public:
    // Information files larger than this are refused.
    static constexpr std::uint64_t kMaxIfoSize = 64ull << 20;

    // Rebuilds `out` from the disc.
    static void ReadTitleSets(discfiles::IDiscFileSystem& disc, DvdTitles& out);
    // Reads one information file held in memory into the set and appends its titles; false with
    // the set's error filled when the file is refused (nothing is appended then).
    static bool ReadTitles(std::span<const std::uint8_t> ifo, CTitleSetInfo& set,
                           std::vector<std::unique_ptr<CTitleInfo>>& titles);
};

} // namespace dvd
