// The bitmap subtitle script of a title: a first line "subtitle file mark%n" (any case; n the
// opacity white pixels get), then one line per subtitle "HH:MM:SS:mmm&HH:MM:SS:mmm&A%picture"
// (A: 0 centre, 1 left, 2 right), then "END" (any case) or the end of the file. Lines end in
// CR LF or LF alone; empty lines are passed over. The whole script is read and checked before
// anything is built: a subtitle whose end is not after its start, or that starts before the
// previous one ends, is refused like a damaged time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oltaric {

struct BitmapSubtitle {
    std::uint32_t start = 0; // 90 kHz from the title's start
    std::uint32_t end = 0;
    int alignment = 0;
    std::string picture;
};

struct BitmapSubtitleScript {
    std::uint8_t whiteOpacity = 0;
    std::vector<BitmapSubtitle> subtitles;
};

constexpr std::size_t kMaxSubtitleScriptBytes = 64u << 20;

// `s` without its leading and trailing spaces and tabs.
std::string_view TrimBlanks(std::string_view s);

// The time part "HH:MM:SS:mmm&HH:MM:SS:mmm&A": 0, or -1 when a separator or digit is missing.
int ParseTimes(std::string_view part, std::uint32_t& start, std::uint32_t& end, int& alignment);

// 0; 4927 when the first line is not the marker; 4929 for a bad or out-of-order time line
// (`badLine` then holds its number, counting from 1).
int ParseSubtitleScript(std::string_view text, BitmapSubtitleScript& out, int& badLine);

} // namespace oltaric
