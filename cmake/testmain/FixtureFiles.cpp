// Fixture files of the test programs.
#include "FixtureFiles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace suitetest {

fs::path FixtureFolder(const std::string& module) {
    const char* d = std::getenv("SUITE_TEST_DATA");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "suite-testdata";
    p /= module;
    fs::create_directories(p);
    return p;
}

void MakeFixture(const fs::path& path, const std::string& command) {
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + path.extension().string();
    const std::string cmd = command + " '" + tmp.string() + "'";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("fixture failed: " + cmd);
    fs::rename(tmp, path);
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* f = ::popen(command.c_str(), "r");
    if (!f)
        return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        out.append(buf.data(), n);
    ::pclose(f);
    return out;
}

} // namespace suitetest
