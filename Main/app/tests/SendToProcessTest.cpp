// The Sarvodan executable in send-to mode: only the task list, both files transferred into the
// user's videos folder (checked with ffprobe), a missing path skipped, exit 0; a file that cannot
// be transferred gives its line on standard error and an error box that waits for the user
// (pressed with xdotool under Xvfb), then exit 1; SIGTERM during a transfer ends with 143 and
// leaves no file.
#include "system/Process.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <signal.h>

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

// A scratch folder whose user-dirs file names its "Videos" folder as the videos folder.
fs::path ScratchWithVideos(const char* prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        return {};
    const fs::path dir = tmpl;
    fs::create_directories(dir / "Videos");
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"" << (dir / "Videos").string() << "\"\n";
    return dir;
}

// The files in a folder (the iTunes targets keep a folder of their own in the videos folder).
int RegularFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SendToProcess, FailedFileKeepsItsErrorUntilAcknowledgedAndExitsOne) {
    const fs::path dir = ScratchWithVideos("sendto-failed");
    ASSERT_FALSE(dir.empty());
    const fs::path bad = dir / "bad.mp4";
    std::ofstream(bad) << "not a film";
    const char* bin = std::getenv("SUITE_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // Under Xvfb: once the failure line is on standard error the box is up; it must still be
    // waiting a second later, and Return closes it.
    const fs::path script = dir / "run.sh";
    std::ofstream(script) << "export XDG_CONFIG_HOME=" << Quote((dir / "config").string()) << "\n"
                          << "unset QT_QPA_PLATFORM\n"
                          << Quote((fs::path(bin) / "Sarvodan").string()) << " '-sendto=Mi PC' " << Quote(bad.string())
                          << " 2>" << Quote((dir / "err.txt").string()) << " &\n"
                          << "P=$!\n"
                          << "for i in $(seq 1 300); do [ -s " << Quote((dir / "err.txt").string())
                          << " ] && break; sleep 0.1; done\n"
                          << "sleep 1\n"
                          << "kill -0 $P && echo waiting > " << Quote((dir / "state.txt").string()) << "\n"
                          << "xdotool search --sync --onlyvisible --name . >/dev/null\n"
                          << "xdotool key Return\n"
                          << "wait $P\n"
                          << "echo $? > " << Quote((dir / "exit.txt").string()) << "\n";
    ASSERT_EQ(std::system(("timeout 120 xvfb-run -a sh " + Quote(script.string()) + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "state.txt"), "waiting\n");
    EXPECT_EQ(ReadAll(dir / "exit.txt"), "1\n");
    const std::string err = ReadAll(dir / "err.txt");
    EXPECT_NE(err.find(bad.string() + ": El archivo está dañado o no es un archivo multimedia"), std::string::npos)
        << err;
    EXPECT_EQ(RegularFiles(dir / "Videos"), 0);
    fs::remove_all(dir);
}

TEST(SendToProcess, TerminatedTransferLeavesNoFileAndExits143) {
    const fs::path dir = ScratchWithVideos("sendto-term");
    ASSERT_FALSE(dir.empty());
    const fs::path film = dir / "long.mp4";
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i sine -t 120 "
                           "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac " +
                           Quote(film.string()))
                              .c_str()),
              0);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* bin = std::getenv("SUITE_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    pid_t pid = 0;
    ASSERT_EQ(sys::StartProcess((fs::path(bin) / "Sarvodan").string(), {"-sendto=Mi PC", film.string()}, pid), S_OK);
    // Under way: the output has appeared in the videos folder.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (RegularFiles(dir / "Videos") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(RegularFiles(dir / "Videos"), 1);
    ::kill(pid, SIGTERM);
    int code = -1;
    ASSERT_EQ(sys::WaitProcess(pid, 60s, code), S_OK);
    EXPECT_EQ(code, 143);
    EXPECT_FALSE(fs::exists(dir / "Videos" / "long.mpeg"));
    EXPECT_EQ(RegularFiles(dir / "Videos"), 0);
    fs::remove_all(dir);
}

} // namespace
