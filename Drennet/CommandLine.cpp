// The player's command-line parsing.
#include "CommandLine.h"

#include <filesystem>

namespace drennet {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    bool flags = true, haveFile = false;
    for (const std::string& a : args) {
        if (flags && a == "--") {
            flags = false;
            continue;
        }
        if (flags && a.size() > 1 && a[0] == '-')
            continue;
        if (haveFile)
            continue;
        haveFile = true;
        if (!a.empty())
            result.file = a;
    }
    return result;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

} // namespace drennet
