// Small media fixtures made once per test run by ffmpeg under SUITE_TEST_DATA, and ffprobe
// results read back as flat key/value maps.
#pragma once

#include <map>
#include <string>

namespace codecs::test {

// Path of a named fixture, made on first use: "h264aac.mp4" (320x240 25 fps H.264 + AAC 44.1 kHz
// stereo, 2 s, index first), "mpeg2.mpg" (MPEG-2 + MP2 program stream), "mpeg2.ts",
// "mpeg4.avi" (neither family), "truncated.mp4" (h264aac.mp4 cut at 60 %), "small.mp4"
// (176x144), "surround.mp4" (AAC 5.1 at 48 kHz, no video), "playlist.m3u8.mp4" (an HLS
// playlist naming h264aac.mp4), "concat.mp4" (an ffconcat list naming h264aac.mp4).
std::string Fixture(const std::string& name);
// A fresh output path under the test data folder.
std::string OutputPath(const std::string& name);

// ffprobe -show_format -show_streams as "format.duration" / "streams.stream.0.codec_name" keys,
// plus "video.codec_name" / "audio.sample_rate" for the first video and audio streams.
std::map<std::string, std::string> Probe(const std::string& path);
// Number of video frames ffprobe counts by decoding.
int CountFrames(const std::string& path);

} // namespace codecs::test
