// The source verification log: a golden log of a small job (time and free space fixed), and the
// edge cases as a table of inputs with their problem counts and key lines.
#include "SourceVerifier.h"

#include "LogFile.h"
#include "MuxTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace oltaric;

namespace {

struct Run {
    int problems;
    std::string log;
};

Run Verify(const AuthoringJob& job, std::uint64_t freeSpace) {
    std::string logPath = std::string(job.BDFolder) + "/LogFile.txt";
    LogFile log;
    log.Open(logPath);
    CSourceVerifier v;
    v.m_pLog = &log;
    v.m_FreeSpaceOverride = freeSpace;
    v.m_TimeOverride = 0;
    int r = v.Verify(job);
    log.Close();
    return {r, testutil::ReadFile(logPath)};
}

} // namespace

TEST(SourceVerifier, GoldenLogOfAVideoAndAnAudioTitle) {
    testutil::TempDir dir;
    setenv("TZ", "UTC", 1);
    tzset();
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 2;
    std::string es = std::string("\x00\x00\x01\xB3\x78\x04\x38\x35", 8) + std::string(92, '\0');
    testutil::WriteFile(dir / "v.m2v", es);
    std::string ac3 = std::string("\x0B\x77\x00\x00\x00\x40\x40", 7) + std::string(93, '\0'); // 48 kHz, acmod 2
    testutil::WriteFile(dir / "a.ac3", ac3);
    muxtest::SetPath(job->Title[0].Video_File, dir / "v.m2v");
    muxtest::SetPath(job->Title[0].Audio_File[0], dir / "a.ac3");
    muxtest::SetPath(job->Title[1].Video_File, dir / "missing.m2v");
    auto r = Verify(*job, 5000000000ull);
    EXPECT_EQ(r.problems, 2); // title 1's video is not there, so it has neither video nor audio
    std::string want =
        "***************************************************\r\n"
        "***\tBlu-ray Authoring Verification Log\t***\r\n*\t\t01 - 01 - 1970 -- 00:00:00\t  *\r\n"
        "***************************************************\r\n\r\n"
        "\r\n\r\n\tTotal free disk space for BD folder " + (dir / "disc") + ": - 5000000000 bytes\r\n\r\n"
        "\r\n\r\n\tSource files: -\r\n\r\n"
        "\tNumber of titles - 2\r\n\r\n"
        "\t\tTitle 0\r\n"
        "\t\t\tVideo stream " + (dir / "v.m2v") + "\r\n"
        "\t\t\tFile size - 100 bytes\r\n"
        "\t\t\tInput video is elementary stream (ES)\r\n"
        "\t\t\tVideo stream is coded in MPEG2-2 (MPV)\r\n"
        "\r\n\t\t\tAudio stream " + (dir / "a.ac3") + "\r\n"
        "\t\t\tInput audio is elementary stream (ES)\r\n"
        "\t\t\tStream is Dolby Digital (AC-3)\r\n"
        "\t\t\tChannel -  2\r\n"
        "\t\t\tSampling Rate - 48000\r\n"
        "\t\tTitle 1\r\n"
        "\t\t\t[ERROR] Video stream " + (dir / "missing.m2v") + " cannot be opened: No such file or directory\r\n"
        "\r\n\t\t\t[ERROR] No valid video/audio stream was found in Title 1\r\n"
        "\r\n\t\tImage build was not selected\r\n\r\n"
        "\r\n\r\n\tStatus :\r\n\r\n";
    EXPECT_EQ(r.log, want);
}

struct VerifyCase {
    const char* name;
    std::string video;      // content of the title's video file ("" : none)
    std::string audio;      // content of its audio file ("" : none)
    std::uint64_t freeSpace;
    int problems;
    const char* line;       // a line the log must hold
};

class Verification : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(Verification, ProblemsAndLines) {
    const VerifyCase& c = GetParam();
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    if (!c.video.empty()) {
        testutil::WriteFile(dir / "video", c.video);
        muxtest::SetPath(job->Title[0].Video_File, dir / "video");
    }
    if (!c.audio.empty()) {
        testutil::WriteFile(dir / "audio", c.audio);
        muxtest::SetPath(job->Title[0].Audio_File[0], dir / "audio");
    }
    auto r = Verify(*job, c.freeSpace);
    EXPECT_EQ(r.problems, c.problems) << r.log;
    EXPECT_NE(r.log.find(c.line), std::string::npos) << r.log;
}

std::string Bmp(int bits) {
    std::string b = "BM" + std::string(52, '\0');
    b[18] = char(0x80), b[19] = 2; // 640
    b[22] = char(0xE0), b[23] = 1; // 480
    b[28] = char(bits);
    return b;
}

std::string Wav() {
    const char* w = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x80\xBB\0\0\0\xEE\x02\0\x04\0\x10\0data\0\0\0\0";
    return std::string(w, 44);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Verification,
    ::testing::Values(
        VerifyCase{"TextFileWithoutAudio", std::string(100, 'a'), "", 1u << 30, 1,
                   "\t\t\t[WARNING] Video stream or image folder was not found\r\n"},
        VerifyCase{"TextFileWithAudio", std::string(100, 'a'), Wav(), 1u << 30, 0, "\t\t\tStream is LPCM in WAV\r\n"},
        VerifyCase{"WavAttributes", "", Wav(), 1u << 30, 0, "\t\t\tChannel -  2\r\n\t\t\tSampling Rate - 48000\r\n\t\t\tBit Size -  16\r\n"},
        VerifyCase{"Bmp8Bits", Bmp(8), "", 1u << 30, 1, "\t\t\t[ERROR] - BMP is neither 24-bits nor 32-bits\r\n"},
        VerifyCase{"Bmp24Bits", Bmp(24), "", 1u << 30, 0, "\t\t\tBitmap width is 640 pixels\r\n\t\t\tBitmap height is 480 pixels\r\n"},
        VerifyCase{"TsWithoutVideo", "\x47" + std::string(375, '\xFF'), "", 1u << 30, 1,
                   "\t\t\t[ERROR] - Cannot identify video code type\r\n"},
        VerifyCase{"ProgramStream", std::string("\x00\x00\x01\xBA\x44", 5) + std::string(15, '\x11') + std::string("\x00\x00\x01\xB3", 4) + std::string(80, '\0'), "",
                   1u << 30, 0, "\t\t\tInput stream is VOB/MPG\r\n\t\t\tVideo stream is coded in MPEG2-2 (MPV)\r\n"},
        VerifyCase{"UnknownAudio", "", std::string(100, 'z'), 1u << 30, 1, "\t\t\t[ERROR] - Cannot identify audio code type\r\n"},
        VerifyCase{"NoSpace", std::string("\x00\x00\x01\xB3", 4) + std::string(96, '\0'), "", 199, 1,
                   "\t\t\t[ERROR] - Free disk space is not large enough\r\n"},
        VerifyCase{"FiveThousandMillionFree", "", Wav(), 5000000000ull, 0, ": - 5000000000 bytes\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceVerifier, ThreeGigabytesOfVideoOnSixGigabytesFree) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 2;
    for (int t = 0; t < 2; ++t) {
        std::string path = dir / ("v" + std::to_string(t) + ".m2v");
        testutil::WriteFile(path, std::string("\x00\x00\x01\xB3", 4));
        ASSERT_EQ(::truncate(path.c_str(), 1500000000), 0); // sparse
        muxtest::SetPath(job->Title[t].Video_File, path);
    }
    auto r = Verify(*job, 6000000000ull);
    EXPECT_EQ(r.problems, 1);
    EXPECT_NE(r.log.find("\t\t\tFile size - 1500000000 bytes\r\n"), std::string::npos);
    EXPECT_NE(r.log.find("[ERROR] - Free disk space is not large enough"), std::string::npos);
}

TEST(SourceVerifier, PictureFolderAndMenusPassWithoutAudio) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    std::filesystem::create_directories(dir / "pics");
    testutil::WriteFile(dir / "pics/1.jpg", "\xFF\xD8\xFF\xE0");
    testutil::WriteFile(dir / "pics/2.bmp", "BM");
    job->Title_Count = 3;
    muxtest::SetPath(job->Title[0].Video_File, dir / "pics");
    muxtest::SetPath(job->Title[1].Video_File, "popup menu");
    muxtest::SetPath(job->Title[2].Video_File, "Subtitles");
    testutil::WriteFile(dir / "a.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n"); // a text-subtitle title needs its SRT
    muxtest::SetPath(job->Title[2].Subtitle_File[0], dir / "a.srt");
    auto r = Verify(*job, 1u << 30);
    EXPECT_EQ(r.problems, 0) << r.log;
    EXPECT_NE(r.log.find("\t\t\t2 valid image files are found\r\n"), std::string::npos);
    EXPECT_NE(r.log.find("\t\t\tIt is a Pop-Up Menu\r\n"), std::string::npos);
}

TEST(SourceVerifier, NoTitlesIs1970) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 0;
    auto r = Verify(*job, 1u << 30);
    EXPECT_EQ(r.problems, 1);
    EXPECT_NE(r.log.find("\t[ERR] No title entry was found - Code 1970\r\n"), std::string::npos);
}

// A named input that is not there is a problem with its path in the log: a missing video is never
// taken for an audio-only title, and a missing audio file never for a title without sound.
TEST(SourceVerifier, NamedInputsThatAreNotThereAreProblems) {
    struct Case {
        const char* name;
        const char* video; // file name in the test folder: "es" an MPEG-2 stream, "wav" a WAV file
        const char* audio;
        const char* line;  // followed by the path of the missing file and the reason
    };
    const Case cases[] = {
        {"missing video beside an audio", "missing.m2v", "wav", "\t\t\t[ERROR] Video stream "},
        {"video is a folder of no pictures", "folder", "wav", "\t\t\t[ERROR] Video stream "},
        {"missing audio beside a video", "es", "missing.ac3", "\r\n\t\t\t[ERROR] Audio stream "},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        testutil::WriteFile(dir / "es", std::string("\x00\x00\x01\xB3\x78\x04\x38\x35", 8) + std::string(92, '\0'));
        testutil::WriteFile(dir / "wav", Wav());
        std::filesystem::create_directories(dir / "folder");
        auto job = muxtest::MakeJob(dir / "disc");
        muxtest::SetPath(job->Title[0].Video_File, dir / c.video);
        muxtest::SetPath(job->Title[0].Audio_File[0], dir / c.audio);
        auto r = Verify(*job, 1u << 30);
        EXPECT_EQ(r.problems, 1) << c.name << "\n" << r.log;
        const bool folder = std::string(c.video) == "folder";
        const std::string missing = std::string(c.line) + (dir / (std::string(c.video) == "es" ? c.audio : c.video)) +
                                    " cannot be opened: " +
                                    (folder ? "it is a folder without BMP or JPEG pictures" : "No such file or directory") + "\r\n";
        EXPECT_NE(r.log.find(missing), std::string::npos) << c.name << "\n" << r.log;
    }
}
