// The segments of a text-subtitle stream: one dialog style segment (0x81) with one region
// style and its two-entry palette, followed by the number of dialogs, and one dialog
// presentation segment (0x82) per cue with its 33-bit start and end times, no palette update, and the text of one
// region as inline items (text strings of at most 255 bytes, cut between characters; style
// changes for italic and bold, each undone by a reset; line breaks).
#pragma once

#include "SrtReader.h"

#include <cstdint>
#include <vector>

namespace oltaric {

constexpr std::uint8_t kDialogStyleSegment = 0x81;
constexpr std::uint8_t kDialogPresentationSegment = 0x82;

// The whole segment (type and length included) and the 16-bit dialog count after it.
std::vector<std::uint8_t> DialogStyleSegment(std::uint16_t dialogs);
// The whole segment; empty when the cue's text does not fit one segment.
std::vector<std::uint8_t> DialogPresentationSegment(std::uint64_t start, std::uint64_t end,
                                                    const std::vector<SrtRun>& runs);

} // namespace oltaric
