// Positioned file reads: a read inside the file, one that runs into its end, one past it and one
// on a descriptor that cannot be read.
#include "core/FileIo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileIo : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "fileio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl;
        path_ = folder_ / "data.bin";
        std::ofstream(path_, std::ios::binary) << "0123456789";
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        if (fd_ >= 0)
            ::close(fd_);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fs::path path_;
    int fd_ = -1;
};

TEST_F(FileIo, ReadsAtTheOffset) {
    char buf[4] = {};
    std::size_t done = 99;
    EXPECT_TRUE(core::ReadFileAt(fd_, 3, buf, sizeof buf, &done));
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(buf, 4), "3456");
}

TEST_F(FileIo, StopsAtTheEndOfTheFile) {
    char buf[8] = {};
    std::size_t done = 0;
    EXPECT_TRUE(core::ReadFileAt(fd_, 7, buf, sizeof buf, &done));
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_TRUE(core::ReadFileAt(fd_, 20, buf, sizeof buf, &done));
    EXPECT_EQ(done, 0u);
}

TEST_F(FileIo, FailsOnADescriptorThatCannotBeRead) {
    char buf[4] = {};
    std::size_t done = 99;
    int wfd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(wfd, 0);
    EXPECT_FALSE(core::ReadFileAt(wfd, 0, buf, sizeof buf, &done));
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(done, 0u);
    ::close(wfd);
}

} // namespace
