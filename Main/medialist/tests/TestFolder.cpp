// Scratch folders and shell commands for the media-list tests.
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace medialist::test {

std::string MakeFolder(const std::string& name) {
    const char* data = std::getenv("SUITE_TEST_DATA");
    const std::string path = std::string(data ? data : "/tmp") + "/medialist/" + std::to_string(getpid()) + "-" + name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void MakeFile(const std::string& path, const std::string& when) {
    std::ofstream(path) << "x";
    if (!when.empty()) {
        EXPECT_EQ(std::system(("touch -d '" + when + "' '" + path + "'").c_str()), 0);
    }
}

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace medialist::test
