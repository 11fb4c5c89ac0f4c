// A namespace over a scratch folder tree for the shell tests.
#pragma once

#include "shell/NameSpace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace shell::test {

// A fresh folder of its own for the running test: CTest runs the cases of one file side by side.
inline std::string Scratch(const std::string& name) {
    const char* base = std::getenv("SUITE_TEST_DATA");
    const std::string path = std::string(base ? base : "/tmp") + "/shell-" + name + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(::getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

class FakeNameSpace : public NameSpace {
public:
    std::string home, desktop;
    std::vector<std::string> volumes;
    std::string HomePath() override { return home; }
    std::string DesktopPath() override { return desktop; }
    std::vector<std::string> Volumes() override { return volumes; }
    std::vector<std::string> SubFolders(const std::string& path) override { return ListSubFolders(path); }
};

} // namespace shell::test
