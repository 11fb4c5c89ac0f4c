// The captions of the media list's rows: the folder row, the "being read" row, the unknown
// format, and the video and audio details. Numbers are formatted without the C locale, so a
// program that set a Spanish locale still shows "2:05" and "13.04.2026".
#pragma once

#include <cstdint>
#include <string>

namespace medialist {

// "m:ss" of a play length: whole seconds cut towards zero; negative, NaN or huge lengths give
// "0:00".
std::string FormatDuration(double seconds);
// Local calendar date "dd.mm.yyyy" of a time in seconds since 1970; "00.00.0000" for 0 or a time
// that cannot be converted.
std::string FormatDate(std::int64_t unixSeconds);

std::string FolderCaption(const std::string& name);
std::string ReadingCaption(const std::string& name, std::int64_t mtime);
std::string UnknownFormatCaption(const std::string& name, std::int64_t mtime);
std::string VideoCaption(const std::string& name, double seconds, int width, int height, std::int64_t mtime);
std::string AudioCaption(const std::string& name, double seconds, long samplesPerSecond, int channels, int bits,
                         std::int64_t mtime);

} // namespace medialist
