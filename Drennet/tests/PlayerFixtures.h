// Clips for the player's tests, made once per test run by ffmpeg under SUITE_TEST_DATA/drennet
// (written aside and renamed, so parallel cases never see half a file), and ffprobe's frame times.
#pragma once

#include <string>
#include <vector>

namespace drennettest {

// "clip.mp4": 640 x 360 at 25 fps H.264 with AAC, 3 s. "long.mp4": 160 x 90 at 25 fps with AAC,
// 60 s, a key frame every second. "silent.mp4": 320 x 180 at 25 fps, no sound, 2 s.
std::string Clip(const std::string& name);
// The presentation times (seconds) of the clip's video frames as ffprobe -show_frames gives them.
std::vector<double> ProbeFrameTimes(const std::string& path);

} // namespace drennettest
