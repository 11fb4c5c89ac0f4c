// Small audio fixtures made once per run by ffmpeg under SUITE_TEST_DATA/audioengine (written aside
// and renamed), the raw float samples ffmpeg decodes from a file, and the server's registration in
// the test's private registry store. Shared by the engine's and the editing program's tests.
//   "tone.flac"    16-bit mono 44.1 kHz, 1.5 s, a 440 Hz sine of amplitude 0.5
//   "tone.wav"     the same as 16-bit WAV
//   "stereo.mp3"   44.1 kHz stereo MP3 (LAME, 128 kb/s), 2 s, 440 Hz left and 660 Hz right
//   "three.wav"    16-bit 48 kHz, three channels, 0.5 s
//   "text.mp3"     a text file with an audio name
#pragma once

#include <string>
#include <vector>

namespace audioengine::test {
std::string Fixture(const std::string& name);
// A fresh folder private to this process and this name.
std::string ScratchFolder(const std::string& name);
// `ffmpeg -i path -f f32le -` (interleaved floats at the file's own rate and channels).
std::vector<float> FfmpegFloats(const std::string& path);
// Registers the audio engine server (once per process); false when regsvr failed.
bool RegisterAudioEngine();
} // namespace audioengine::test
