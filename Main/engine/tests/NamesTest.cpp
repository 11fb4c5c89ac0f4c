// Names and classifications: media kind, task names, safe names, free output names, the
// command line and the text formatter.
#include "engine/ExCommandLineInfo.h"
#include "engine/MediaKind.h"
#include "engine/OutputName.h"
#include "engine/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(MediaKind, Table) {
    std::vector<std::string> video, audio;
    GetSupportedExtensions(video, audio);
    struct Case {
        const char* path;
        int kind;
    } cases[] = {
        {"/v/a.MP4", 1},     {"/v/a.mpeg", 1}, {"/v/a.ts", 1}, {"/v/a.m4a", 2},    {"/v/a.wav", 2},
        {"/v/a.txt", 0},     {"/v/noext", 0},  {"/v/.mp4", 0}, {"/v.mp4/file", 0}, {"/home/u/.local/clip", 0},
        {"/v/a.tar.mp3", 2}, {"/v/a.", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMediaKind(c.path, video, audio), c.kind) << c.path;
}

TEST(OutputNames, TaskNameFromPath) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/a/clip.one.avi", "clip.one"}, {"/a/song.mp3", "song"}, {"/a/NAME", "NAME"},
        {"/a.b/NAME", "NAME"},           {"plain.mp4", "plain"},  {"/a/.hidden", ".hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskNameFromPath(c.path), c.name) << c.path;
}

TEST(OutputNames, SafeFileName) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"ok name", "ok name"}, {"a/b\\c", "a_b_c"},  {std::string("x\x01y\n", 4), "xy"},
        {"", "sin nombre"},     {"..", "sin nombre"}, {" . ", "sin nombre"},
        {"Canción", "Canción"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSafeFileName(c.in), c.out) << c.in;
    EXPECT_LE(MakeSafeFileName(std::string(300, 'a')).size(), 200u);
    // Never cuts inside a UTF-8 sequence.
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "é";
    const std::string cut = MakeSafeFileName(accents);
    EXPECT_EQ(cut.size() % 2, 0u);
}

class OutputFileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("outname-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    std::filesystem::path dir;
};

TEST_F(OutputFileNameTest, NumbersPastExistingNames) {
    EXPECT_EQ(MakeOutputFileName(dir.string(), "mp4", "x"), (dir / "x.mp4").string());
    Touch("x.mp4");
    Touch("x (2).mp4");
    EXPECT_EQ(MakeOutputFileName(dir.string(), "mp4", "x"), (dir / "x (3).mp4").string());
    std::filesystem::create_directory(dir / "y.mp4");
    EXPECT_EQ(MakeOutputFileName(dir.string(), "mp4", "y"), (dir / "y (2).mp4").string());
}

TEST_F(OutputFileNameTest, CompanionFilesCountAsTaken) {
    auto companions = [](const std::string& path) {
        const std::string stem = path.substr(0, path.rfind('.'));
        return std::vector<std::string>{stem + ".mpv", stem + ".wav"};
    };
    Touch("clip.wav");
    EXPECT_EQ(MakeOutputFileName(dir.string(), "mpeg", "clip", companions), (dir / "clip (2).mpeg").string());
}

TEST(CommandLine, SendToFlagAnywhere) {
    struct Case {
        std::vector<const char*> argv;
        std::string device;
        std::vector<std::string> files;
    } cases[] = {
        {{"prog", "-sendto=Quibbin", "/m/a.mp4", "/m/b.mp4"}, "Quibbin", {"/m/a.mp4", "/m/b.mp4"}},
        {{"prog", "/m/a.mp4", "-xsendto=Mi PC"}, "Mi PC", {"/m/a.mp4"}},
        {{"prog", "-sendto=a=sendto=b"}, "a=sendto=b", {}},
        {{"prog", "-other", "/m/a.mp4"}, "", {"/m/a.mp4"}},
        {{"prog"}, "", {}},
    };
    for (const auto& c : cases) {
        CExCommandLineInfo info;
        info.ParseCommandLine(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(info.m_strSendToDevice, c.device);
        EXPECT_EQ(info.m_fileList, c.files);
    }
}

TEST(StringTable, FormatText) {
    EXPECT_EQ(FormatText(LoadStringText(218), {"3", "Transfiriendo x"}),
              "Queda(n) 3 transferencia(s)\nTransfiriendo x");
    EXPECT_EQ(FormatText("%d:%.2d", {"4", "7"}), "4:07");
    EXPECT_EQ(FormatText("%s %s", {"%s", "b"}), "%s b");
    EXPECT_EQ(FormatText("100%%", {}), "100%");
    EXPECT_EQ(ReplaceAppName(LoadStringText(404)).rfind("Sarvodan no ha podido", 0), 0u);
}

} // namespace
