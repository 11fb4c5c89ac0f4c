// The timeline script: what a script builds (printed by ravelin-tool script), the exact time
// rounding, and malformed lines refused with their numbers.
#include "TestServers.h"
#include "TimelineScript.h"

#include "EditingFixtures.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using ravelin::script::BuildTimeline;
using ravelin::script::ScriptError;

class ScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    }
};

std::string Tool(const std::string& scriptText) {
    std::string path = editing::test::ScratchPath("script.txt");
    std::ofstream(path) << scriptText;
    std::string out;
    FILE* f = ::popen(
        (std::string(std::getenv("SUITE_BIN_DIR")) + "/ravelin-tool script '" + path + "' 2>&1").c_str(),
        "r");
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    int st = ::pclose(f);
    return (WIFEXITED(st) ? std::to_string(WEXITSTATUS(st)) : "signal") + "\n" + out;
}

TEST(ScriptSeconds, RoundingToHundredNanoseconds) {
    struct Case {
        const char* text;
        bool ok;
        LONGLONG units;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"1.5", true, 15'000'000},
        {".25", true, 2'500'000},
        {"2.", true, 20'000'000},
        {"0.00000005", true, 1},
        {"0.00000004", true, 0},
        {"44.1", true, 441'000'000},
        {"-1", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {".", false, 0},
        {"1.2.3", false, 0},
        {"+1", false, 0},
    };
    for (const Case& c : cases) {
        LONGLONG u = -7;
        EXPECT_EQ(ravelin::script::ParseSeconds(c.text, &u), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(u, c.units) << c.text;
        }
    }
}

TEST_F(ScriptTest, ScriptBuildsTracksClipsAndData) {
    const std::string video = editing::test::Fixture("rgb.mp4");
    const std::string audio = editing::test::Fixture("tone.wav");
    std::string out = Tool("# a two-track project\n"
                           "track video height=80 title=Vídeo principal\n"
                           "clip start=1.5 length=3 transition=2 " +
                           video +
                           "\n"
                           "clip start=0 in=0.5 out=1.25 " +
                           video +
                           "\n"
                           "\n"
                           "track audio gain=0.5\n"
                           "effect gain=0.25\n"
                           "effect {69DF091E-0575-4931-AFDC-816641662D7B} 0a0b\n"
                           "clip start=2 " +
                           audio + "\n");
    std::istringstream lines(out);
    std::string status, line;
    std::getline(lines, status);
    ASSERT_EQ(status, "0") << out;
    std::vector<std::string> got;
    while (std::getline(lines, line))
        got.push_back(line);
    ASSERT_EQ(got.size(), 5u) << out;
    EXPECT_EQ(got[0], "track 0 video height=80 gain=1 title=Vídeo principal");
    // The cropped clip begins at 0: it comes first.
    EXPECT_NE(got[1].find(" begin=0 end=7500000 crop=5000000..12500000 transition=0 file=" + video),
              std::string::npos)
        << got[1];
    EXPECT_NE(got[2].find(" begin=15000000 end=45000000 crop=0..30000000 transition=2 file=" + video),
              std::string::npos)
        << got[2];
    EXPECT_EQ(got[3], "track 1 audio height=100 gain=0.5 title=");
    EXPECT_NE(got[4].find(" begin=20000000 end=40000000 crop=0..20000000 transition=0 file=" + audio),
              std::string::npos)
        << got[4];
}

TEST_F(ScriptTest, EffectBlockLayout) {
    ComPtr<ITimeline> timeline;
    ScriptError error;
    ASSERT_EQ(
        BuildTimeline("track audio\neffect gain=0.25\neffect {69DF091E-0575-4931-AFDC-816641662D7B} 0a0b\n",
                      nullptr, timeline.GetAddressOf(), &error),
        S_OK)
        << error.message;
    ComPtr<ITimelineTrack> track;
    timeline->GetTrack(0, track.GetAddressOf());
    DWORD size = 0;
    ASSERT_EQ(track->GetData(DATAKEY_TRACK_EFFECTS, reinterpret_cast<BYTE*>(&size), 4), S_OK);
    ASSERT_EQ(size, 4u + 24u + 22u);
    std::vector<BYTE> block(size);
    ASSERT_EQ(track->GetData(DATAKEY_TRACK_EFFECTS, block.data(), long(size)), S_OK);
    GUID first;
    std::memcpy(&first, &block[4], 16);
    EXPECT_EQ(first, MakeGuid("5E1A7C3B-8D24-4F6A-9B0E-2C7D41F8A935")); // the built-in gain effect
    float g = 0;
    std::memcpy(&g, &block[24], 4);
    EXPECT_EQ(g, 0.25f);
    EXPECT_EQ(block[20], 0); // index 0
    GUID second;
    std::memcpy(&second, &block[28], 16);
    EXPECT_EQ(second, MakeGuid("69DF091E-0575-4931-AFDC-816641662D7B"));
    EXPECT_EQ(block[48], 0x0a);
    EXPECT_EQ(block[49], 0x0b);
    timeline->Clear();
}

TEST_F(ScriptTest, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"clip start=0 a.mp4\n", 1},
        {"track video\n\nclip a.mp4\n", 3},
        {"track video\nclip start=0\n", 2},
        {"track sideways\n", 1},
        {"track audio height=tall\n", 1},
        {"track audio gain=loud\n", 1},
        {"track video\nclip start=1 in=2 out=1 a.mp4\n", 2},
        {"track video\nclip start=-1 a.mp4\n", 2},
        {"track audio\neffect gain=\n", 2},
        {"track audio\neffect {not-a-guid}\n", 2},
        {"track audio\neffect {69DF091E-0575-4931-AFDC-816641662D7B} abc\n", 2},
        {"# ok\ntrack audio\nmarker 3\n", 3},
        {"track audio\nclip start=0 /no/such/file.wav\n", 2},
        {"track video\n\xff\xfe\n", 2},
    };
    for (const Case& c : cases) {
        ComPtr<ITimeline> timeline;
        ScriptError error;
        auto clips = [](const std::string&, IUnknown**) { return STG_E_FILENOTFOUND; };
        EXPECT_TRUE(FAILED(BuildTimeline(c.text, clips, timeline.GetAddressOf(), &error))) << c.text;
        EXPECT_FALSE(timeline) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty()) << c.text;
    }
    std::string out = Tool("track video\nbogus\n");
    EXPECT_EQ(out.substr(0, 2), "1\n");
    EXPECT_NE(out.find("script.txt:2"), std::string::npos) << out;
}

} // namespace
