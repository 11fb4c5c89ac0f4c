// PlayListMarkList: the chapter marks of one playlist as the authoring sequence collects them
// from the clips' entry points and the playlist writer lays them out (45 kHz time stamps).
#pragma once

#include <cstdint>

namespace oltaric {

constexpr int kMaxPlayListMarks = 1000;

struct PlayListMarkList {
    std::uint16_t MarkCount = 0;
    std::uint8_t MarkType[kMaxPlayListMarks] = {};
    std::uint16_t MarkPlayItemId[kMaxPlayListMarks] = {};
    std::uint32_t MarkTimeStamp[kMaxPlayListMarks] = {};
    std::uint16_t MarkEntryEsPid = 0xFFFF;
    std::uint32_t MarkDuration = 0;

    // Appends one mark; false (nothing added) when the list is full.
    bool Add(std::uint8_t type, std::uint16_t playItem, std::uint32_t time45k) {
        if (MarkCount >= kMaxPlayListMarks)
            return false;
        MarkType[MarkCount] = type;
        MarkPlayItemId[MarkCount] = playItem;
        MarkTimeStamp[MarkCount] = time45k;
        ++MarkCount;
        return true;
    }
};

} // namespace oltaric
