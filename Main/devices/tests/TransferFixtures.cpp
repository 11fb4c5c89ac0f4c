// The transfer tests' shared helpers: shell output, quoting, fixtures made once with ffmpeg, folder listings.
#include "TransferFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace transfer_test {

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

std::string Fixture(const std::string& name, const std::string& ffmpegArgs) {
    const char* data = std::getenv("SUITE_TEST_DATA");
    const fs::path dir = fs::path(data ? data : ::testing::TempDir()) / "transfer";
    fs::create_directories(dir);
    const fs::path path = dir / name;
    if (fs::exists(path))
        return path.string();
    const fs::path tmp = dir / ("tmp-" + std::to_string(::getpid()) + "-" + name);
    const std::string cmd = "ffmpeg -v error -y " + ffmpegArgs + " " + Quote(tmp.string());
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    fs::rename(tmp, path);
    return path.string();
}

std::map<std::string, std::string> KeyValues(const std::string& text) {
    std::map<std::string, std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && !out.count(line.substr(0, eq)))
            out[line.substr(0, eq)] = line.substr(eq + 1);
        pos = end + 1;
    }
    return out;
}

std::vector<std::string> SortedNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bin(const std::string& name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

} // namespace transfer_test
