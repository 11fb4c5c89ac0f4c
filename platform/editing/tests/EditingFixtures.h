// Fixtures of the editing tests, made once per run under SUITE_TEST_DATA/editing: "rgb.mp4" (a red,
// a green and a blue second, 320x240, 25 fps H.264, one key frame per second), "rgb-onegop.mp4"
// (the same with a single key frame), "bars.wmv" (3 s of colour bars, 320x240, 25 fps
// WMV in ASF, one key frame per second; the ASF index lists a time each second) and "tone.wav" (44.1 kHz stereo 32-bit float, 2 s: left an
// 11025 Hz sine of amplitude 0.5 whose samples reach exactly +-0.5, right silence).
#pragma once

#include <string>

namespace editing::test {
std::string Fixture(const std::string& name);
// A fresh path in a folder private to this process.
std::string ScratchPath(const std::string& name);
} // namespace editing::test
