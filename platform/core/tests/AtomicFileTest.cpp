// Whole-file replacement: the new contents arrive, the mode of the earlier file is kept, a
// failure leaves the earlier file and no temporary, and temporaries of processes that no longer
// run are removed while a running process's are kept. A writer killed with SIGKILL leaves the
// earlier file whole.
#include "core/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tpl = (fs::temp_directory_path() / "atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(tpl.data()), nullptr);
        dir_ = tpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir_;
};

TEST_F(AtomicFileTest, ReplacesWholeAndKeepsTheMode) {
    const std::string path = dir_ + "/settings.reg";
    ASSERT_TRUE(core::WriteFileAtomically(path, "first"));
    EXPECT_EQ(Read(path), "first");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(core::WriteFileAtomically(path, std::string(100000, 'x')));
    EXPECT_EQ(fs::file_size(path), 100000u);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.reg"});
}

TEST_F(AtomicFileTest, AFailureLeavesTheEarlierFileAndSaysWhy) {
    const std::string path = dir_ + "/cover.cover";
    ASSERT_TRUE(core::WriteFileAtomically(path, "earlier"));
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
        std::string error;
        EXPECT_FALSE(core::WriteFileAtomically(path, "later", &error));
        EXPECT_EQ(error, std::strerror(EACCES));
        ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
        EXPECT_EQ(Read(path), "earlier");
    }
    // A folder that does not exist.
    std::string error;
    EXPECT_FALSE(core::WriteFileAtomically(dir_ + "/missing/x", "later", &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    // The target is a folder: the rename fails and the temporary goes.
    fs::create_directories(dir_ + "/folder/inside");
    EXPECT_FALSE(core::WriteFileAtomically(dir_ + "/folder", "later", &error));
    EXPECT_TRUE(fs::is_directory(dir_ + "/folder"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"cover.cover", "folder"}));
}

TEST_F(AtomicFileTest, StaleTemporariesOfEndedProcessesAreRemoved) {
    const std::string path = dir_ + "/New.xml";
    // A process that has ended: a child that exits at once.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    // A process that still runs: a sleeping child.
    const pid_t alive = fork();
    if (alive == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(alive, 0);
    for (const std::string& name : std::vector<std::string>{"New.xml.tmp." + std::to_string(gone), "New.xml.tmp-" + std::to_string(gone),
                                    "New.xml.tmp." + std::to_string(alive), "New.xml.tmpx", "Other.xml.tmp." + std::to_string(gone)})
        std::ofstream(dir_ + "/" + name) << "partial";
    ASSERT_TRUE(core::WriteFileAtomically(path, "<discinfo/>"));
    kill(alive, SIGKILL);
    waitpid(alive, nullptr, 0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"New.xml", "New.xml.tmp." + std::to_string(alive), "New.xml.tmpx",
                                                   "Other.xml.tmp." + std::to_string(gone)}));
}

TEST_F(AtomicFileTest, AWriterKilledMidWayLeavesTheEarlierFileWhole) {
    const std::string path = dir_ + "/big.bin";
    const std::string earlier(1 << 20, 'e');
    ASSERT_TRUE(core::WriteFileAtomically(path, earlier));
    for (int round = 0; round < 5; ++round) {
        const pid_t writer = fork();
        if (writer == 0) {
            const std::string later(64 << 20, 'l');
            for (;;)
                core::WriteFileAtomically(path, later);
        }
        ASSERT_GT(writer, 0);
        usleep(20000 * (round + 1));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const auto size = fs::file_size(path);
        EXPECT_TRUE(size == earlier.size() || size == (64u << 20)) << size;
    }
    // The next write clears what the killed writers left.
    ASSERT_TRUE(core::WriteFileAtomically(path, "final"));
    EXPECT_EQ(Read(path), "final");
    EXPECT_EQ(Entries(), std::vector<std::string>{"big.bin"});
}

} // namespace
