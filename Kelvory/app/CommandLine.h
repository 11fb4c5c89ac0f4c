// The cover program's command line: only an argument starting with "-" is a flag, "--" ends the
// flags, and the first other argument is the file to open ("" means no file). Absolute paths
// ("/home/...") are therefore always files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvory {

struct CommandLine {
    std::optional<std::string> file; // the document to open; none for "" or no argument
    std::string error;               // an unknown flag or a second file
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace kelvory
