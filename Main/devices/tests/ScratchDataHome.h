// Test helpers of the disc devices: a private scratch folder per test with XDG_DATA_HOME inside
// it (restored when the helper goes), and an optical drive list without drives.
#pragma once

#include "discfiles/OpticalDrives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

class ScratchDataHome {
public:
    explicit ScratchDataHome(const std::string& prefix) {
        dir_ = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved_ = old;
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    ~ScratchDataHome() {
        if (saved_)
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDataHome(const ScratchDataHome&) = delete;
    ScratchDataHome& operator=(const ScratchDataHome&) = delete;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::optional<std::string> saved_;
};

class NoOpticalDrives : public discfiles::IOpticalDriveList {
public:
    std::vector<discfiles::OpticalDrive> Scan() override { return {}; }
};
