// IndexTable: what index.bdmv names, filled by the authoring sequence from the job.
#pragma once

#include <cstdint>

namespace oltaric {

struct IndexTable {
    std::uint8_t TitleCount;
    std::uint8_t TitleObjectType[100];   // 1 HDMV movie object, 2 BD-J, other: no index data
    std::uint8_t TitleAccessType[100];   // 2 bits used
    std::uint8_t TitlePlaybackType[100]; // HDMV: 0 movie, 1 interactive
    std::uint16_t TitleMovieObjectId[100];
    std::uint8_t FirstPlayObjectType;
    std::uint8_t FirstPlayPlaybackType;
    std::uint16_t FirstPlayMovieObjectId;
    std::uint8_t TopMenuObjectType;
    std::uint8_t TopMenuMovieObjectId; // one byte
    std::int32_t ExtensionFlag;        // 1: append the extension data block
};

} // namespace oltaric
