// The Sarvodan executable in send-to mode: only the task list, both files transferred into the
// user's videos folder (checked with ffprobe), a missing path skipped, exit 0.
#include "system/Process.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

TEST(SendToProcess, TwoFilesToTheComputerTarget) {
    char tmpl[] = "/tmp/sendto-process-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path out = dir / "Videos";
    fs::create_directories(out);
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"" << out.string() << "\"\n";
    const std::string a = (dir / "a b.mp4").string();
    const std::string b = (dir / "b.mp4").string();
    for (const std::string& f : {a, b}) {
        const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                                "sine=frequency=440:sample_rate=48000 -t 1 -c:v libx264 -pix_fmt yuv420p "
                                "-c:a aac " + Quote(f);
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* bin = std::getenv("SUITE_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    pid_t pid = 0;
    ASSERT_EQ(sys::StartProcess((fs::path(bin) / "Sarvodan").string(),
                                {"-sendto=Mi PC", a, (dir / "missing.mp4").string(), b}, pid),
              S_OK);
    int code = -1;
    ASSERT_EQ(sys::WaitProcess(pid, 120s, code), S_OK);
    EXPECT_EQ(code, 0);
    int outputs = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        if (!e.is_regular_file())
            continue; // the iTunes targets keep their own folder in the videos folder
        ++outputs;
        const std::string probe = "ffprobe -v error -show_entries stream=codec_type " + Quote(e.path().string()) +
                                  " | grep -q codec_type=video";
        EXPECT_EQ(std::system(probe.c_str()), 0) << e.path();
    }
    EXPECT_EQ(outputs, 2);
    fs::remove_all(dir);
}

} // namespace
