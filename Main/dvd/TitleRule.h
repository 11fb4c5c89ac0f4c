// The title rule: how the program chains and chapter lists of a title set become titles.
//
// A program chain plays its cells 1 .. number of cells in order; each cell gives the range
// [first sector, last sector + 1), adjacent ranges merged, and of an angle block only the first
// angle counts. A chain with a cell whose last sector precedes its first is dropped. A title
// takes the ranges of each chain its chapters name, once per change of chain (chains 1, 2, 1 give
// three runs), with the chains' durations added; it is kept when its set has audio, it has a
// range and its ranges hold at least 100 sectors.
#pragma once

#include "dvd/SectorRange.h"
#include "dvd/TitleInfo.h"
#include "dvd/VtsIfo.h"

#include <memory>
#include <optional>
#include <vector>

namespace dvd {

class CTitleSetInfo;

inline constexpr std::uint64_t kMinTitleSectors = 100;

// The chain's ranges in playing order; nullopt when the chain is to be dropped.
std::optional<std::vector<CSectorRange>> ChainRanges(const IfoProgramChain& chain);

// Appends a range, merging it into the last one when it follows it directly.
void AppendRange(std::vector<CSectorRange>& ranges, CSectorRange range);

// The kept titles of a parsed set, in chapter table order, each referring to `set`.
std::vector<std::unique_ptr<CTitleInfo>> BuildTitles(const VtsIfo& ifo, const CTitleSetInfo* set);

} // namespace dvd
