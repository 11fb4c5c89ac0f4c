// The launcher started from its own folder: the main program beside it (a stub shell script that
// records its arguments, NUL-separated) gets the send-to flag and every path unchanged, and the
// launcher ends at once with 0, also when the main program is missing.
#include "LaunchCommand.h"

#include "system/Process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class QuibbinFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quibbin-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        const char* bin = std::getenv("SUITE_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        // /proc/self/exe resolves links, so the launcher is copied next to the stub.
        fs::copy_file(fs::path(bin) / "Quibbin", dir / "Quibbin");
    }
    void TearDown() override { fs::remove_all(dir); }

    void WriteStub() {
        const fs::path stub = dir / quibbin::kMainProgram;
        std::ofstream(stub) << "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.tmp\"\n"
                               "mv \"$0.args.tmp\" \"$0.args\"\n";
        fs::permissions(stub, fs::perms::owner_all);
    }

    // Runs the launcher and returns its exit code; it must end quickly on its own.
    int RunLauncher(const std::vector<std::string>& args) {
        pid_t pid = 0;
        EXPECT_EQ(sys::StartProcess((dir / "Quibbin").string(), args, pid), S_OK);
        int code = -1;
        EXPECT_EQ(sys::WaitProcess(pid, 5s, code), S_OK);
        return code;
    }

    std::vector<std::string> RecordedArgs() {
        const fs::path rec = dir / (std::string(quibbin::kMainProgram) + ".args");
        for (int i = 0; i < 500 && !fs::exists(rec); ++i)
            std::this_thread::sleep_for(10ms);
        std::ifstream in(rec, std::ios::binary);
        std::vector<std::string> out;
        std::string item;
        while (std::getline(in, item, '\0'))
            out.push_back(item);
        return out;
    }

    fs::path dir;
};

TEST_F(QuibbinFolder, PathsWithBlanksAndNonAsciiReachTheMainProgramUnchanged) {
    WriteStub();
    EXPECT_EQ(RunLauncher({"/tmp/a b.mp4", "/tmp/\xC3\xBC.mp4"}), 0);
    const std::vector<std::string> expected = {"-sendto=Quibbin", "/tmp/a b.mp4", "/tmp/\xC3\xBC.mp4"};
    EXPECT_EQ(RecordedArgs(), expected);
}

TEST_F(QuibbinFolder, NoArgumentsGiveOnlyTheDeviceFlag) {
    WriteStub();
    EXPECT_EQ(RunLauncher({}), 0);
    EXPECT_EQ(RecordedArgs(), std::vector<std::string>{"-sendto=Quibbin"});
}

TEST_F(QuibbinFolder, MissingMainProgramStillEndsWithZero) {
    EXPECT_EQ(RunLauncher({"/tmp/a.mp4"}), 0);
}

TEST(QuibbinArguments, QuotesAndFlagLikeArgumentsArePassedOnAsGiven) {
    const char* argv[] = {"Quibbin", "\"quoted\"", "-x", ""};
    const std::vector<std::string> expected = {"-sendto=Quibbin", "\"quoted\"", "-x", ""};
    EXPECT_EQ(quibbin::BuildArguments(4, argv), expected);
}

} // namespace
