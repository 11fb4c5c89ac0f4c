// The run-length code of graphics objects: palette indices row by row from the top, each row a
// series of runs of one index and an end-of-line mark 00 00.
//   index C != 0, 1 pixel: C; 2 pixels: C C; 3-63: 00 80+L C; 64-16383: 00 C0+(L>>8) L C
//   index 0, 1-63: 00 L; 64-16383: 00 40+(L>>8) L
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace oltaric {

// Appends the code of `width` x `height` indices (row after row, no padding) to `out`.
void RunLengthEncode(std::span<const std::uint8_t> indices, int width, int height, std::vector<std::uint8_t>& out);

} // namespace oltaric
