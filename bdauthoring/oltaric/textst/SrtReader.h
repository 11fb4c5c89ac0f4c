// Reading of SRT subtitle files as common tools write them: UTF-8 with or without a byte-order
// mark, lines ending in CR LF or LF, cues of an optional number line, a time line
// "HH:MM:SS,mmm --> HH:MM:SS,mmm" ('.' accepted for ',', anything after the end time ignored)
// and one or more text lines, blank lines between cues. <i> and <b> (and their closing tags)
// become style changes, every other tag is dropped and its text kept. A cue whose end is not
// after its start, or that starts before the previous one ends, is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oltaric {

// One piece of a cue's text: a run of characters in one style, or a line break.
struct SrtRun {
    bool lineBreak = false;
    bool italic = false;
    bool bold = false;
    std::string text; // UTF-8
};

struct SrtCue {
    std::uint32_t startMs = 0;
    std::uint32_t endMs = 0;
    std::vector<SrtRun> runs;
};

constexpr std::size_t kMaxSrtBytes = 32u << 20;

// 0, or 4929 for a bad time line or times out of order (`badLine` its number from 1).
int ParseSrt(std::string_view text, std::vector<SrtCue>& cues, int& badLine);

// The runs of one cue's text lines (joined by line breaks).
std::vector<SrtRun> SrtTextRuns(const std::vector<std::string_view>& lines);

} // namespace oltaric
