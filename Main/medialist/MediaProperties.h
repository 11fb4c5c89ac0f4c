// The rows of the media list's properties dialog for one listed entry, in the order shown: the
// last-write date (not for folders), then whether it holds video (width, height, duration in
// seconds and frames per second when it does) and audio (sample rate, channels, bits). Values are
// formatted without the C locale. Only what the media-information object reported is shown: a
// file it cannot examine gives the date row alone.
#pragma once

#include "medialist/MediaInfoRead.h"

#include <string>
#include <utility>
#include <vector>

namespace medialist {

using PropertyRows = std::vector<std::pair<std::string, std::string>>;

PropertyRows ReadMediaProperties(const std::string& path, bool isFolder, std::int64_t mtime,
                                 const MediaInfoFactory& factory = DefaultMediaInfoFactory());

// "%.2f" of a value, whatever the locale.
std::string TwoDecimals(double value);

} // namespace medialist
