// The wipe transitions: for a wipe code, the value m(u, v) in [0, 1] at each pixel centre
// (u = (x + 0.5)/W, v = (y + 0.5)/H, origin top left); the later clip shows where m < p. The
// render engine merges the two pictures by the mask, and the transition chooser draws its
// pictures with the same function, so what the user picks is what plays.
#pragma once

#include <cstdint>
#include <vector>

namespace editing {

// Every wipe code the transition chooser offers, ascending (0, the fade, not included).
const std::vector<int>& OfferedWipeCodes();

// libavfilter's xfade transition that has the code's geometry ("fade", "wiperight", "wipedown",
// "vertopen", "horzopen"), or null when the code is drawn by its mask. Unknown codes are fades.
const char* WipeXfadeName(int code);

// True for a code drawn as a wipe (every offered code and 160); false for 0 and unknown codes,
// which are fades.
bool IsWipeCode(int code);

// m(u, v) for a wipe code; 0 everywhere for a fade.
double WipeValue(int code, double u, double v);

// A width x height 8-bit mask, top-down rows without padding: 255 where the later clip shows
// (m < p), 0 elsewhere. A fade gives the flat mix weight round(255 p).
std::vector<std::uint8_t> WipeMask(int code, int width, int height, double p);

} // namespace editing
