// CTitleInfo: one title of a video DVD: its sector ranges in playing order, duration, the
// streams chosen for transfer, the start and stop positions and its VOB file pattern. A title
// travels to its transfer task as a text, the title descriptor (GetDescriptor and the descriptor
// constructor).
#pragma once

#include "dvd/SectorRange.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dvd {

class CTitleSetInfo;

class CTitleInfo {
public:
    // A new title of the set: audio index 0, no subtitles, no ranges, duration 0, positions -1, the set's pattern.
    explicit CTitleInfo(const CTitleSetInfo* set);
    // The title rebuilt from a descriptor; it has no title set and no labels.
    explicit CTitleInfo(std::string_view descriptor);

    std::string GetVobFile() const { return vobFilePattern; }
    std::string GetDescriptor() const;

    // The stream ids of the chosen streams (see StreamLabels.h); -1 for none.
    int SelectedAudioStreamId() const;
    int SelectedSubtitleStreamId() const;
    // Sectors over all ranges.
    std::uint64_t SectorCount() const;

    std::int32_t audioIndex = 0;
    std::int32_t subtitleIndex = 0; // negative: no subtitles
    const CTitleSetInfo* titleSet = nullptr;
    std::vector<CSectorRange> ranges;
    std::int32_t duration = 0;       // whole seconds
    std::int64_t durationMs = 0;     // milliseconds, frames included
    std::int64_t startPosition = -1; // 100-ns units; -1 from the beginning
    std::int64_t stopPosition = -1;  // 100-ns units; -1 to the end
    std::string vobFilePattern;
    int titleNumber = 0; // number of the title within its set (1-based)

    // Stream id of each audio and subpicture stream of the set in this title's first program
    // chain, by stream index; -1 where the chain does not carry the stream.
    std::vector<int> audioStreamIds;
    std::vector<int> subtitleStreamIds;
    // The subpicture colours of the title's first program chain, 0x00YYCrCb each.
    std::array<std::uint32_t, 16> palette{};

private:
    // Ids read from a descriptor, which has no id tables.
    int descriptorAudioId_ = -1;
    int descriptorSubtitleId_ = -1;
    bool fromDescriptor_ = false;
};

} // namespace dvd
