// AC-3 fixture files made once per test run with ffmpeg, plus the small process and file helpers
// the AC-3 tests share.
#pragma once

#include <string>
#include <vector>

namespace ac3test {

struct Ac3Fixture {
    int sampleRate;
    int channels; // 2 or 6
    int bitRate;  // kbit/s
};

// Runs a shell command; returns its exit status and, when `output` is given, what it printed.
int RunCommand(const std::string& command, std::string* output = nullptr);
std::vector<unsigned char> ReadFile(const std::string& path);
// Path of a fixture file under SUITE_TEST_DATA, made by `command` (with $OUT as the target) when
// it does not exist yet; the file appears by atomic rename so parallel cases see it whole.
std::string Fixture(const std::string& name, const std::string& command);
// An AC-3 elementary stream of two seconds of distinct tones per channel.
std::string Ac3File(const Ac3Fixture& f);
// ffmpeg's own decode of a file to 16-bit stereo at the file's rate, downmixed by its AC-3
// decoder (the downmix the stream itself describes, as liba52 does).
std::vector<short> FfmpegStereoDecode(const std::string& path);
// Signal-to-noise ratio of `test` against `reference` over their common length, in dB.
double SnrDb(const std::vector<short>& reference, const std::vector<short>& test);

} // namespace ac3test
