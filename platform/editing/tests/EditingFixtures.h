// Fixtures of the editing tests, made once per run under SUITE_TEST_DATA/editing: "rgb.mp4" (a red,
// a green and a blue second, 320x240, 25 fps H.264, one key frame per second), "rgb-onegop.mp4"
// (the same with a single key frame), "tone.wav" (44.1 kHz stereo, 2 s: left a 440 Hz sine of
// amplitude 0.5, right silence, made by sox) and "mono.wav" (the sine alone).
#pragma once

#include <string>

namespace editing::test {
std::string Fixture(const std::string& name);
// A fresh path in a folder private to this process.
std::string ScratchPath(const std::string& name);
} // namespace editing::test
