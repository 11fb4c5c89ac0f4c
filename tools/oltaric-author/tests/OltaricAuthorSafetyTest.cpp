// oltaric-author with the user's files at stake: a failing job over a good disc leaves it byte for
// byte, scripts whose references point nowhere are refused with the element named, a missing
// video is never turned into an audio-only title, every refusal prints its reason, and SIGTERM
// cancels through the library and leaves no intermediate behind. Discs are read back with
// bd_info and the libbluray reader bdcheck; files are compared byte for byte.
#include "MuxTestSupport.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Tool(const char* name = "oltaric-author") { return testutil::BinDir() + "/" + name; }

std::string Ac3() {
    return muxtest::Fixture("sine.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}");
}

std::string Aac() {
    return muxtest::Fixture("sine.aac", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a aac -b:a 128k -f adts {out}");
}

std::string Mpeg2() {
    return muxtest::Fixture("mpeg2-p.m2v", "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 "
                                           "-c:v mpeg2video -b:v 20M -maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}");
}

struct Parts {
    std::string folder{};
    std::string video{};
    std::string audio{};
    std::string subtitle{};
    std::string root{};     // further elements of the root
    std::string playItem{}; // further elements of the play item
    std::string command = "VM_Branch_Play_List,ListID=0";
    std::string playListCount = "1";
    std::string entryObject = "0";
};

// One title with one movie object that plays the one playlist of its clip.
std::string Script(const Parts& p) {
    return "<?xml version=\"1.0\"?>\n<Authoring>\n  <BDFolder>" + p.folder + "</BDFolder>\n"
           "  <Title_Count>1</Title_Count>\n  <MovieObj_Count>1</MovieObj_Count>\n"
           "  <PlayList_Count>" + p.playListCount + "</PlayList_Count>\n" + p.root +
           "  <Title/>\n  <Title><Video_File>" + p.video + "</Video_File><Audio_File_0>" + p.audio +
           "</Audio_File_0><Subtitle_File_0>" + p.subtitle + "</Subtitle_File_0>"
           "<Option_TV_System>1</Option_TV_System><Option_Video_Format>6</Option_Video_Format>"
           "<Option_Video_Frame_Rate>1</Option_Video_Frame_Rate><Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio>"
           "<Entry_MovieObj_No>" + p.entryObject + "</Entry_MovieObj_No></Title>\n"
           "  <MovieObj/>\n  <MovieObj><Command_Count>1</Command_Count><Command/><Command>" + p.command +
           "</Command></MovieObj>\n"
           "  <PlayList/>\n  <PlayList><PlayItem_Count>1</PlayItem_Count><PlayItem/><PlayItem>"
           "<PlayItem_Link_Title_No>0</PlayItem_Link_Title_No>" + p.playItem + "</PlayItem></PlayList>\n"
           "</Authoring>\n";
}

testutil::Output Author(const std::string& dir, const Parts& p) {
    testutil::WriteFile(dir + "/job.xml", Script(p));
    return testutil::Run(Tool() + " '" + dir + "/job.xml' 2>&1");
}

// Every file of the disc's two trees, by path, with its bytes.
std::map<std::string, std::string> DiscFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const char* tree : {"BDMV", "CERTIFICATE"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder + "/" + tree, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file())
                files[fs::relative(it->path(), folder).string()] = testutil::ReadFile(it->path().string());
    }
    return files;
}

// Names in the folder that a job should never leave: working folders and intermediates.
std::vector<std::string> Leftovers(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(".oltaric-work-", 0) == 0 || name == "AUD.MPG" || name == "VID.ES" || name == "AUD.ES" ||
            it->path().extension() == ".EP")
            found.push_back(it->path().string());
    }
    return found;
}

// The line after "status <code>": the reason the tool printed for it.
std::string ReasonAfter(const std::string& text, const std::string& code) {
    auto at = text.find("status " + code);
    if (at == std::string::npos)
        return {};
    auto next = text.find('\n', at);
    if (next == std::string::npos || text.compare(next + 1, 8, "reason: ") != 0)
        return {};
    return text.substr(next + 9, text.find('\n', next + 1) - next - 9);
}

} // namespace

TEST(OltaricAuthorSafety, FailedJobsLeaveTheEarlierDiscByteIdentical) {
    testutil::TempDir dir;
    const std::string out = dir / "out";
    auto first = Author(dir.Path(), Parts{.folder = out, .video = Mpeg2(), .audio = Ac3()});
    ASSERT_EQ(first.status, 0) << first.text;
    const auto before = DiscFiles(out);
    ASSERT_GT(before.size(), 8u);
    const std::string infoBefore = testutil::Run("bd_info '" + out + "' 2>&1").text;

    struct Case {
        const char* name;
        Parts parts;
        const char* status;
        const char* logLine; // a line of LogFile.txt or ErrorLog.txt that names the cause
        std::string reason;  // the start of the reason the tool prints after the status
    };
    const Case cases[] = {
        {"AAC audio", Parts{.folder = out, .video = Mpeg2(), .audio = Aac()}, "1999",
         "\t\t\t[ERROR] - Cannot identify audio code type\r\n", "Title 0: Cannot identify audio code type"},
        {"missing video", Parts{.folder = out, .video = dir / "missing.m2v", .audio = Ac3()}, "1999",
         "\t\t\t[ERROR] Video stream ", "Title 0: Video stream " + (dir / "missing.m2v") + " cannot be opened"},
        {"playlist past the count", Parts{.folder = out, .video = Mpeg2(), .audio = Ac3(), .command = "VM_Branch_Play_List,ListID=4"},
         "1960", "MovieObj 1 Command 1: playlist number is 4, outside 0..0 (PlayList_Count)",
         "MovieObj 1 Command 1: playlist number is 4"},
    };
    for (const auto& c : cases) {
        auto run = Author(dir.Path(), c.parts);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.text;
        EXPECT_NE(run.text.find("status " + std::string(c.status)), std::string::npos) << c.name << "\n" << run.text;
        EXPECT_EQ(ReasonAfter(run.text, c.status).rfind(c.reason, 0), 0u) << c.name << "\n" << run.text;
        std::string logs = testutil::ReadFile(out + "/LogFile.txt") + testutil::ReadFile(out + "/ErrorLog.txt");
        EXPECT_NE(logs.find(c.logLine), std::string::npos) << c.name << "\n" << logs;
        EXPECT_TRUE(DiscFiles(out) == before) << c.name;
        EXPECT_EQ(testutil::Run("bd_info '" + out + "' 2>&1").text, infoBefore) << c.name;
        EXPECT_EQ(Leftovers(out), std::vector<std::string>{}) << c.name;
    }
    // the missing video is named with its path
    EXPECT_NE(testutil::ReadFile(out + "/LogFile.txt").find("\t\t\t[ERROR] Video stream " + (dir / "missing.m2v") +
                                                            " cannot be opened: No such file or directory\r\n"),
              std::string::npos);
    testutil::Run("rm -f '" + out + "/LogFile.txt'");

    // a good job then replaces the disc, and the working folder of a crashed run goes
    fs::create_directories(out + "/.oltaric-work-999999999/BDMV");
    auto again = Author(dir.Path(), Parts{.folder = out, .video = Mpeg2(), .audio = Ac3(), .root = "<Volume_Type>1</Volume_Type>"});
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_FALSE(DiscFiles(out) == before);
    EXPECT_EQ(Leftovers(out), std::vector<std::string>{});
    EXPECT_NE(testutil::Run("bd_info '" + out + "' 2>&1").text.find("HDMV titles         : 1"), std::string::npos);
}

TEST(OltaricAuthorSafety, ReferencesThatPointNowhereAreRefusedWithTheElementNamed) {
    struct Case {
        const char* name;
        Parts parts;
        const char* reason;
    };
    const Case cases[] = {
        {"count not a number", Parts{.playListCount = "abc"}, "PlayList_Count \"abc\" is not a number"},
        {"entry object past the objects", Parts{.entryObject = "3"},
         "Title 1 Entry_MovieObj_No is 3, outside 0..0 (MovieObj_Count)"},
        {"first play's playlist past the count", Parts{.command = "VM_Branch_Play_List,ListID=1"},
         "MovieObj 1 Command 1: playlist number is 1, outside 0..0 (PlayList_Count)"},
        {"top menu past the objects", Parts{.root = "<TopMenu_MovieObject_ID>2</TopMenu_MovieObject_ID>"},
         "TopMenu_MovieObject_ID is 2, outside 0..0 (MovieObj_Count)"},
        {"connection condition", Parts{.playItem = "<Connection_Condition>3</Connection_Condition>"},
         "PlayList 1 PlayItem 1 Connection_Condition is 3, not one of 1, 5, 6"},
        {"connection condition 0", Parts{.playItem = "<Connection_Condition>0</Connection_Condition>"},
         "PlayList 1 PlayItem 1 Connection_Condition is \"0\", not one of 1, 5, 6"},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        Parts p = c.parts;
        p.folder = dir / "out";
        p.video = Mpeg2();
        p.audio = Ac3();
        auto run = Author(dir.Path(), p);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.text;
        EXPECT_EQ(ReasonAfter(run.text, "1960"), c.reason) << c.name << "\n" << run.text;
        EXPECT_EQ(testutil::ReadFile(p.folder + "/ErrorLog.txt"), std::string("***** XML Syntax Error Log *****\r\n\r\n  ") + c.reason)
            << c.name;
        EXPECT_FALSE(fs::exists(p.folder + "/LogFile.txt")) << c.name;
        EXPECT_TRUE(DiscFiles(p.folder).empty()) << c.name;
    }
}

TEST(OltaricAuthorSafety, PlayItemWithoutConnectionConditionIsNotSeamless) {
    testutil::TempDir dir;
    const std::string out = dir / "out";
    auto run = Author(dir.Path(), Parts{.folder = out, .video = Mpeg2(), .audio = Ac3()});
    ASSERT_EQ(run.status, 0) << run.text;
    // libbluray complains on stderr about any connection condition other than 1, 5 and 6
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + out + "' 2>&1").text;
    EXPECT_EQ(titles.find("onnection condition"), std::string::npos) << titles;
    EXPECT_NE(titles.find("playlist=00000"), std::string::npos) << titles;
    // byte 12 of the play item (after its length, clip name and codec) is the condition: 1
    std::string mpls = testutil::ReadFile(out + "/BDMV/PLAYLIST/00000.mpls");
    ASSERT_GT(mpls.size(), 0x3Au + 14);
    std::size_t list = std::size_t(std::uint8_t(mpls[8])) << 24 | std::size_t(std::uint8_t(mpls[9])) << 16 |
                       std::size_t(std::uint8_t(mpls[10])) << 8 | std::uint8_t(mpls[11]);
    ASSERT_LT(list + 10 + 14, mpls.size());
    EXPECT_EQ(mpls[list + 10 + 12] & 0x0F, 1);
}

TEST(OltaricAuthorSafety, EveryRefusalPrintsItsReason) {
    testutil::TempDir dir;
    struct Case {
        const char* name;
        std::string script;
        const char* status;
        std::string reasonPart;
    };
    const Case cases[] = {
        {"malformed XML", "<Authoring><BDFolder>" + (dir / "out") + "</BDFolder><Title_Count>1<Title_Count></Authoring>",
         "1980", "(row 1, column"},
        {"relative output folder", Script(Parts{.folder = "relative/out", .video = Mpeg2(), .audio = Ac3()}), "8800",
         "output folder must be an absolute path: relative/out"},
        {"output folder under a file", Script(Parts{.folder = dir / "job.xml/out", .video = Mpeg2(), .audio = Ac3()}), "8800",
         "cannot create the output folder " + (dir / "job.xml/out") + ": Not a directory"},
    };
    for (const auto& c : cases) {
        testutil::WriteFile(dir / "job.xml", c.script);
        auto run = testutil::Run("cd '" + dir.Path() + "' && " + Tool() + " job.xml 2>&1");
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.text;
        EXPECT_NE(ReasonAfter(run.text, c.status).find(c.reasonPart), std::string::npos) << c.name << "\n" << run.text;
    }
    EXPECT_FALSE(fs::exists(dir / "relative"));
    auto missing = testutil::Run(Tool() + " '" + (dir / "none.xml") + "' 2>&1");
    EXPECT_EQ(ReasonAfter(missing.text, "1958"), "cannot read the script " + (dir / "none.xml") + ": No such file or directory")
        << missing.text;

    // the image tool names the image it could not write and the system's error
    auto good = Author(dir.Path(), Parts{.folder = dir / "disc", .video = Mpeg2(), .audio = Ac3()});
    ASSERT_EQ(good.status, 0) << good.text;
    testutil::WriteFile(dir / "file", "x");
    for (const char* extra : {"", " --label DISC"}) {
        auto image = testutil::Run(Tool("oltaric-image") + " '" + (dir / "disc") + "' '" + (dir / "file/disc.iso") + "'" + extra + " 2>&1");
        EXPECT_EQ(image.status, 1) << image.text;
        EXPECT_NE(image.text.find("reason: cannot write the image " + (dir / "file/disc.iso") + ": Not a directory"),
                  std::string::npos)
            << extra << "\n" << image.text;
    }
}

// The subtitle file is a FIFO, so the job waits in the middle of its title (after the audio's
// intermediate is written) until the test has sent SIGTERM and seen the tool ask for the cancel.
TEST(OltaricAuthorSafety, SigtermCancelsTheJobAndLeavesNothingBehind) {
    testutil::TempDir dir;
    const std::string out = dir / "out", fifo = dir / "sub.fifo";
    ASSERT_EQ(testutil::Run("mkfifo '" + fifo + "' && echo ok").text, "ok\n");
    testutil::WriteFile(dir / "job.xml", Script(Parts{.folder = out, .video = Mpeg2(), .audio = Ac3(), .subtitle = fifo}));
    const std::string log = dir / "run.log";
    const std::string waitFor = "for i in $(seq 600); do %s && break; sleep 0.05; done; ";
    auto until = [&](const std::string& condition) {
        std::string s = waitFor;
        s.replace(s.find("%s"), 2, condition);
        return s;
    };
    std::string script = Tool() + " '" + (dir / "job.xml") + "' > '" + log + "' 2>&1 & pid=$!\n" +
                         until("ls '" + out + "'/.oltaric-work-*/AUD.MPG >/dev/null 2>&1") + "kill -TERM $pid\n" +
                         until("grep -q 'cancel requested' '" + log + "'") +
                         // Every open of the FIFO after the cancel gets an empty input, however often
                         // the job's steps open it, until the tool has ended.
                         "( while kill -0 $pid 2>/dev/null; do timeout 1 sh -c \": > '" + fifo +
                         "'\"; done ) &\nwait $pid\necho rc=$?\n";
    testutil::WriteFile(dir / "run.sh", script);
    auto run = testutil::Run("bash '" + (dir / "run.sh") + "' 2>&1");
    std::string text = testutil::ReadFile(log);
    EXPECT_NE(run.text.find("rc=2"), std::string::npos) << run.text << text;
    EXPECT_NE(text.find("status 8900"), std::string::npos) << text;
    EXPECT_EQ(Leftovers(out), std::vector<std::string>{});
    EXPECT_TRUE(DiscFiles(out).empty());
}
