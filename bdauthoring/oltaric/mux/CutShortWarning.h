// The log line of a source whose last picture or audio frame is cut short (the file ends inside
// it): the unit is left out of the clip, and the line tells where the clip now ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace oltaric {

// "\t[WARNING] The last <what> is cut short at H:MM:SS.mmm of the source; it is left out\r\n";
// `ticks` counts 90 kHz ticks from the start of the source.
inline std::string CutShortWarning(const char* what, std::uint64_t ticks) {
    const std::uint64_t ms = ticks / 90;
    char line[160];
    std::snprintf(line, sizeof line, "\t[WARNING] The last %s is cut short at %llu:%02llu:%02llu.%03llu of the source; it is left out\r\n",
                  what, static_cast<unsigned long long>(ms / 3600000), static_cast<unsigned long long>(ms / 60000 % 60),
                  static_cast<unsigned long long>(ms / 1000 % 60), static_cast<unsigned long long>(ms % 1000));
    return line;
}

} // namespace oltaric
