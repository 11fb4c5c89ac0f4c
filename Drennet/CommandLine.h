// The player's command line: only an argument starting with "-" is a flag (none has a meaning),
// "--" ends the flags, and the first other argument is the file to play ("" means no file).
// Absolute paths ("/home/...") are therefore always files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drennet {

struct CommandLine {
    std::optional<std::string> file;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// `path` made absolute against the current folder (nothing else is done to it).
std::string AbsolutePath(const std::string& path);

} // namespace drennet
