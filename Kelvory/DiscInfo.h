// DiscInfo: what the disc-information file "New.xml" gives a cover: named fields and tracks.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kelvory {

struct DiscTrack {
    std::u16string title;
    std::u16string artist;
    std::u16string playTime;
};

struct DiscInfo {
    bool hasRoot = false; // the root element is "discinfo"; without it nothing is read
    std::vector<std::pair<std::u16string, std::u16string>> fields; // in document order
    std::vector<DiscTrack> tracks;
};

} // namespace kelvory
