// transfer-run as a program and its outputs on disk: a transfer killed with SIGKILL half-way leaves
// only the hidden partial files, and the next complete run into that folder leaves only its own
// outputs under their final names (checked with ffprobe); a transfer that fails while writing (the
// file-size limit reached) leaves nothing; the start-up removes day-old partial files only.
#include "handlers/TargetHandlerList.h"

#include <gtest/gtest.h>

#include "TransferFixtures.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

using transfer_test::Bin;
using transfer_test::Quote;

// A format and profile, the source clip and the files the transfer writes, with what ffprobe
// must find in each (codec name of its first stream).
struct OutputCase {
    const char* name;
    int format;
    int profile; // -1: the handler's first
    const char* clip;
    const char* clipArgs;
    double seconds;
    std::vector<std::pair<std::string, std::string>> outputs;
};

const char* const kClip60 = "-f lavfi -i testsrc2=size=160x120:rate=25 -f lavfi -i sine=frequency=440 -t 60 "
                            "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2";
const char* const kClip6 = "-f lavfi -i testsrc2=size=160x120:rate=25 -f lavfi -i sine=frequency=440 -t 6 "
                           "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2";

class PartialOutputRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libWexbridge.so")).c_str()), 0);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        out = fs::temp_directory_path() / ("partial-run-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
    }
    void TearDown() override { fs::remove_all(out); }

    std::string Command(const OutputCase& c, const std::string& input) const {
        return Quote(Bin("transfer-run")) + " --target 'Mi PC' --format " + std::to_string(c.format) +
               (c.profile >= 0 ? " --profile " + std::to_string(c.profile) : std::string()) + " --out " +
               Quote(out.string()) + " " + Quote(input);
    }
    fs::path out;
};

class PartialOutputCases : public PartialOutputRun, public ::testing::WithParamInterface<OutputCase> {
protected:
    std::vector<std::string> Finals() const {
        std::vector<std::string> names;
        for (const auto& o : GetParam().outputs)
            names.push_back(o.first);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Partials() const {
        std::vector<std::string> names;
        for (const auto& o : GetParam().outputs)
            names.push_back("." + o.first + ".partial");
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(PartialOutputCases, KilledRunLeavesOnlyPartialFilesAndTheNextRunOnlyItsOutputs) {
    const OutputCase& c = GetParam();
    const std::string input = transfer_test::Fixture(c.clip, c.clipArgs);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl("/bin/sh", "sh", "-c", ("exec " + Command(c, input) + " 2>/dev/null").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The progress lines end in "[NN%]": killed once half of the clip went through.
    FILE* progress = ::fdopen(pipeFds[0], "r");
    ASSERT_NE(progress, nullptr);
    const std::regex percent(R"(\[(\d+)%\]\s*$)");
    int reached = -1;
    char line[4096];
    while (reached < 50 && std::fgets(line, sizeof line, progress)) {
        std::cmatch m;
        if (std::regex_search(line, m, percent))
            reached = std::atoi(m[1].str().c_str());
    }
    ::kill(pid, SIGKILL);
    std::fclose(progress);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_GE(reached, 50) << "the transfer ended before half-way";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(transfer_test::SortedNames(out.string()), Partials());

    // The same file into the same folder again: the same final names are free, the stale
    // partial files are written over and renamed.
    ASSERT_EQ(std::system((Command(c, input) + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(transfer_test::SortedNames(out.string()), Finals());
    for (const auto& [file, codec] : c.outputs) {
        const auto probe = transfer_test::KeyValues(transfer_test::Run(
            "ffprobe -v error -show_entries stream=codec_name:format=duration " + Quote((out / file).string())));
        EXPECT_EQ(probe.count("codec_name") ? probe.at("codec_name") : "", codec) << file;
        // The elementary video stream has no duration of its own.
        if (file.ends_with(".wav") || file.ends_with(".mp4")) {
            EXPECT_NEAR(std::atof(probe.count("duration") ? probe.at("duration").c_str() : "0"), c.seconds, 0.2)
                << file;
        }
    }
}

TEST_P(PartialOutputCases, RunFailingWhileWritingLeavesNothing) {
    const OutputCase& c = GetParam();
    const std::string input = transfer_test::Fixture(c.clip, c.clipArgs);
    const fs::path log = out.parent_path() / (out.filename().string() + ".log");
    // Files may grow to 400 KiB: a write beyond fails (EFBIG) instead of the signal ending the program.
    const std::string cmd =
        "trap '' XFSZ; ulimit -f 400; " + Command(c, input) + " >" + Quote(log.string()) + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string text = transfer_test::Run("cat " + Quote(log.string()));
    fs::remove(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_TRUE(transfer_test::SortedNames(out.string()).empty());
    EXPECT_NE(text.find(out.string() + "/"), std::string::npos) << text;
    EXPECT_EQ(text.find(".partial"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PartialOutputCases,
    ::testing::Values(OutputCase{"Mpeg4", FORMAT_MPEG4, -1, "crash-60s.mp4", kClip60, 60,
                                 {{"crash-60s.mp4", "h264"}}},
                      OutputCase{"BluRayTwoFiles", FORMAT_MPEG2, 3, "crash-6s.mp4", kClip6, 6,
                                 {{"crash-6s.mpv", "mpeg2video"}, {"crash-6s.wav", "pcm_s16le"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartialOutputRun, StartRemovesDayOldPartialFilesOnly) {
    const std::string input = transfer_test::Fixture(
        "crash-1s.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1 -ac 2 -c:a pcm_s16le");
    for (const auto& [name, age] : std::vector<std::pair<const char*, const char*>>{
             {".old.mp4.partial", "2 days ago"},
             {".fresh.mp4.partial", "1 hour ago"},
             {"keep.mp4", "2 days ago"},
             {".keep", "2 days ago"},
             {"keep.partial", "2 days ago"}}) {
        const fs::path file = out / name;
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("data", f);
        std::fclose(f);
        ASSERT_EQ(std::system(("touch -d '" + std::string(age) + "' " + Quote(file.string())).c_str()), 0);
    }
    const OutputCase wav{"Wav", FORMAT_WAV, -1, "", "", 1, {}};
    ASSERT_EQ(std::system((Command(wav, input) + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(transfer_test::SortedNames(out.string()),
              (std::vector<std::string>{".fresh.mp4.partial", ".keep", "crash-1s.wav", "keep.mp4", "keep.partial"}));
}

} // namespace
