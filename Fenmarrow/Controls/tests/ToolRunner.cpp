// Test helpers: commands, scratch folders, files and pixels.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace controlstest {

Result RunCommand(const std::string& command) {
    Result r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Bin(const std::string& name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

std::string Tool() {
    return "QT_QPA_PLATFORM=offscreen " + Bin("controls-tool");
}

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/controls-test-XXXXXX";
    std::string buf = pattern;
    if (mkdtemp(buf.data()))
        m_path = buf;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Pixel(const std::string& png, int x, int y) {
    Result r = RunCommand("convert '" + png + "' -format '%[fx:round(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                   "}.r)],%[fx:round(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.g)],%[fx:round(255*p{" +
                   std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
    return r.out;
}

} // namespace controlstest

namespace controlstest {

void WriteText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

} // namespace controlstest
