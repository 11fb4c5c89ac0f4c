// The program's command line: only "-" starts a flag, "--" ends the flags, an empty argument
// means no file. The first file argument is the file to open.
#pragma once
#include <string>
#include <vector>

namespace fenmarrow {

struct CommandLine {
    std::string file; // empty: a new project
    std::vector<std::string> flags;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace fenmarrow
