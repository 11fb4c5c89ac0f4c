// Helpers the transfer tests share: shell output and media fixtures made with ffmpeg.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace transfer_test {

// What a shell command writes to its standard output.
std::string Run(const std::string& command);
// The text in single quotes, for a path on a shell command line.
std::string Quote(const std::string& s);
// A fixture made once per run in the "transfer" folder of the test data: generated with ffmpeg
// beside a private name, then renamed into place.
std::string Fixture(const std::string& name, const std::string& ffmpegArgs);
// "key=value" lines (ffprobe's default output) as a map; the first of a repeated key counts.
std::map<std::string, std::string> KeyValues(const std::string& text);
// The names in a folder, sorted.
std::vector<std::string> SortedNames(const std::string& folder);
// A program of the build (SUITE_BIN_DIR, else the working folder).
std::string Bin(const std::string& name);

} // namespace transfer_test
