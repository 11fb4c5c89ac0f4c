// Text-subtitle titles: SRT cases as tables, the segments' inline text, and whole jobs whose
// TextST clip is read back by a small decoder of the segment layout written here, by FFmpeg
// (the stream's kind) and by libbluray (clip information fonts, the playlist's streams and sub
// path); refused SRT files leave no disc behind.
#include "DiscAuthor.h"
#include "LogFile.h"
#include "ScriptReader.h"
#include "SourceVerifier.h"
#include "SrtReader.h"
#include "StatusCodes.h"
#include "SubtitleFixtures.h"
#include "TextStBuilder.h"
#include "TextStSegments.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace oltaric;
using namespace subtitletest;

namespace {

// A cue's runs as readable text: line breaks as '|', italic as [i..], bold as [b..].
std::string Show(const std::vector<SrtRun>& runs) {
    std::string s;
    for (const SrtRun& r : runs) {
        if (r.lineBreak) {
            s += '|';
            continue;
        }
        std::string t = r.text;
        if (r.bold)
            t = "[b" + t + "]";
        if (r.italic)
            t = "[i" + t + "]";
        s += t;
    }
    return s;
}

struct SrtCase {
    const char* name;
    std::string text;
    int result;
    std::vector<std::string> cues; // "start-end:text" in ms
};

class Srt : public ::testing::TestWithParam<SrtCase> {};

TEST_P(Srt, Cues) {
    const SrtCase& c = GetParam();
    std::vector<SrtCue> cues;
    int line = 0;
    ASSERT_EQ(ParseSrt(c.text, cues, line), c.result) << line;
    std::vector<std::string> got;
    for (const SrtCue& q : cues)
        got.push_back(std::to_string(q.startMs) + "-" + std::to_string(q.endMs) + ":" + Show(q.runs));
    if (c.result == 0) {
        EXPECT_EQ(got, c.cues);
    }
}

const std::string k300(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, Srt,
    ::testing::Values(
        SrtCase{"BomAndCrLf", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\nHola\r\n\r\n", 0, {"1000-2500:Hola"}},
        SrtCase{"LfOnlyAndDotForComma", "1\n00:00:01.000 --> 00:00:02.000\nA\n\n2\n00:01:00,000 --> 01:00:00,001\nB\n",
                0, {"1000-2000:A", "60000-3600001:B"}},
        SrtCase{"Tags", "1\n00:00:01,000 --> 00:00:02,000\n<i>so</i> <b>very</b> <font color=\"red\">red</font>\n", 0,
                {"1000-2000:[iso] [bvery] red"}},
        SrtCase{"ThreeLines", "1\n00:00:01,000 --> 00:00:02,000\nuno\ndos\ntres\n", 0, {"1000-2000:uno|dos|tres"}},
        SrtCase{"ItalicAcrossTheBreak", "1\n00:00:01,000 --> 00:00:02,000\n<i>uno\ndos</i>\n", 0,
                {"1000-2000:[iuno]|[idos]"}},
        SrtCase{"PositionAfterTheTimes", "1\n00:00:01,000 --> 00:00:02,000 X1:10 X2:20\nA\n", 0, {"1000-2000:A"}},
        SrtCase{"NoNumbers", "00:00:01,000 --> 00:00:02,000\nA\n\n00:00:03,000 --> 00:00:04,000\nB\n", 0,
                {"1000-2000:A", "3000-4000:B"}},
        SrtCase{"TouchingCues", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:02,000 --> 00:00:03,000\nB\n", 0,
                {"1000-2000:A", "2000-3000:B"}},
        SrtCase{"LongCue", "1\n00:00:01,000 --> 00:00:02,000\n" + k300 + "\n", 0, {"1000-2000:" + k300}},
        SrtCase{"Reversed", "1\n00:00:02,000 --> 00:00:01,000\nA\n", 4929, {}},
        SrtCase{"Overlapping", "1\n00:00:01,000 --> 00:00:03,000\nA\n\n2\n00:00:02,000 --> 00:00:04,000\nB\n", 4929, {}},
        SrtCase{"OutOfOrder", "1\n00:00:05,000 --> 00:00:06,000\nA\n\n2\n00:00:01,000 --> 00:00:02,000\nB\n", 4929, {}},
        SrtCase{"BadTimeLine", "1\n00:00:01 --> 00:00:02,000\nA\n", 4929, {}},
        SrtCase{"NotSrt", "hello world\n", 4929, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a decoder of the segment layout, independent of the writer ---

struct Dialog {
    long long start = -1, end = -1;
    std::string text; // line breaks as '|', strings joined
    int strings = 0;
    bool styled = false;
};

struct TextStStream {
    int styles = 0;
    int declaredDialogs = -1;
    std::vector<Dialog> dialogs;
    std::string problem;
};

long long Read33(const std::uint8_t* p) {
    return (static_cast<long long>(p[0] & 1) << 32) | (static_cast<long long>(p[1]) << 24) | (p[2] << 16) | (p[3] << 8) | p[4];
}

void DecodeSegment(const std::vector<std::uint8_t>& pes, TextStStream& out) {
    // private stream 2: the segment follows the packet length at once
    if (pes.size() < 9 || pes[0] || pes[1] || pes[2] != 1 || pes[3] != 0xBF) {
        out.problem = "not a private stream 2 PES";
        return;
    }
    const std::size_t h = 6;
    if (std::size_t(pes[4] << 8 | pes[5]) + 6 > pes.size()) {
        out.problem = "PES longer than its packets";
        return;
    }
    const std::uint8_t* d = pes.data() + h;
    std::size_t len = std::size_t(d[1] << 8 | d[2]);
    if (h + 3 + len > pes.size()) {
        out.problem = "segment longer than its PES";
        return;
    }
    if (d[0] == 0x81) {
        ++out.styles;
        if (h + 3 + len + 2 <= pes.size())
            out.declaredDialogs = d[3 + len] << 8 | d[4 + len];
        return;
    }
    if (d[0] != 0x82) {
        out.problem = "unknown segment";
        return;
    }
    Dialog g;
    g.start = Read33(d + 3);
    g.end = Read33(d + 8);
    std::size_t at = 13;
    if (d[at++] & 0x80) {
        std::size_t pl = std::size_t(d[at] << 8 | d[at + 1]);
        at += 2 + pl;
    }
    int regions = d[at++];
    for (int r = 0; r < regions; ++r) {
        at += 2; // flags, region style
        std::size_t n = std::size_t(d[at] << 8 | d[at + 1]);
        at += 2;
        std::size_t end = at + n;
        while (at + 3 <= end) {
            if (d[at] != 0x1B) {
                out.problem = "no escape";
                return;
            }
            int type = d[at + 1], l = d[at + 2];
            const std::uint8_t* v = d + at + 3;
            if (type == 1) {
                g.text.append(reinterpret_cast<const char*>(v), std::size_t(l));
                ++g.strings;
            } else if (type == 0x0A) {
                g.text += '|';
            } else if (type == 3) {
                g.styled = g.styled || (v[0] & 0x02);
            }
            at += 3 + std::size_t(l);
        }
        at = end;
    }
    out.dialogs.push_back(g);
}

TextStStream DecodeClip(const std::string& path) {
    TextStStream out;
    std::string clip = testutil::ReadFile(path);
    std::vector<std::uint8_t> pes;
    auto flush = [&] {
        if (!pes.empty())
            DecodeSegment(pes, out);
        pes.clear();
    };
    for (std::size_t at = 0; at + 192 <= clip.size(); at += 192) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(clip.data() + at + 4);
        if ((((p[1] & 0x1F) << 8) | p[2]) != 0x1800)
            continue;
        std::size_t pay = (p[3] & 0x20) ? 5u + p[4] : 4u;
        if (p[1] & 0x40)
            flush();
        pes.insert(pes.end(), p + pay, p + 188);
    }
    flush();
    return out;
}

TEST(DialogSegments, LongTextSplitsBetweenCharacters) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "\xC3\xA1"; // 300 bytes of 'á'
    auto seg = DialogPresentationSegment(1048560, 1138560, {SrtRun{false, false, false, text}});
    std::vector<std::uint8_t> pes{0, 0, 1, 0xBF, std::uint8_t(seg.size() >> 8), std::uint8_t(seg.size())};
    pes.insert(pes.end(), seg.begin(), seg.end());
    TextStStream s;
    DecodeSegment(pes, s);
    ASSERT_EQ(s.dialogs.size(), 1u) << s.problem;
    EXPECT_EQ(s.dialogs[0].text, text);
    EXPECT_EQ(s.dialogs[0].strings, 2);
}

// The whole job, its log beside the disc folder.
StepRun Author(const AuthoringJob& job) {
    return WithWorker(std::string(job.BDFolder) + "/..", [&](const CWorker& w) { return AuthorDisc(w, job); });
}

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Title 0 the video with one bitmap subtitle, title 1 the text subtitles from `srt`, played as
// sub path 0 (type 4) of the video's playlist.
std::unique_ptr<AuthoringJob> TextJob(const testutil::TempDir& dir, const std::string& srt) {
    auto job = VideoJob(dir, "subtitle file mark%255\n00:00:01:000&00:00:03:000&0%" + Sub1() + "\nEND\n");
    job->Title_Count = 2;
    AuthoringTitle& t = job->Title[1];
    muxtest::SetPath(t.Video_File, "Subtitles");
    testutil::WriteFile(dir / "cues.srt", srt);
    muxtest::SetPath(t.Subtitle_File[0], dir / "cues.srt");
    t.TextST_Language_Code[0] = 0x737061;
    t.Font_File_Count = 1;
    muxtest::SetPath(t.szFontFile[0], kFont);
    AuthoringPlayList& pl = job->PlayList[0];
    pl.SubPath_Count = 1;
    pl.SubPath[0].SubPath_Type = 4;
    pl.SubPath[0].SubPath_Link_Title_No = 1;
    pl.SubPath[0].Sync_PlayItem_ID = 0;
    return job;
}

const char* kThreeCues = "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\n\xC2\xBF" "Qu\xC3\xA9 pas\xC3\xB3?\r\n\r\n"
                         "2\r\n00:00:03,250 --> 00:00:05,000\r\nPrimera l\xC3\xADnea\r\n<i>segunda</i>\r\n\r\n"
                         "3\r\n00:00:06,000 --> 00:00:08,123\r\nAdi\xC3\xB3s\r\n";

TEST(TextStTitle, SrtCuesBecomeDialogsOfASubPath) {
    testutil::TempDir dir;
    auto job = TextJob(dir, kThreeCues);
    StepRun run = Author(*job);
    ASSERT_EQ(run.result, 0) << run.log;
    const std::string disc = job->BDFolder;
    const std::string clip = muxtest::ClipOf(disc, 1);

    std::string probe = testutil::Run("ffprobe -v error -show_entries stream=codec_name,id -of default=nw=1 '" + clip +
                                      "'").text;
    EXPECT_NE(probe.find("codec_name=hdmv_text_subtitle"), std::string::npos) << probe;
    EXPECT_NE(probe.find("id=0x1800"), std::string::npos) << probe;

    TextStStream s = DecodeClip(clip);
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.styles, 1);
    EXPECT_EQ(s.declaredDialogs, 3);
    ASSERT_EQ(s.dialogs.size(), 3u);
    const struct {
        double start, end;
        const char* text;
        bool italic;
    } expected[] = {{1.0, 2.5, "\xC2\xBFQu\xC3\xA9 pas\xC3\xB3?", false},
                    {3.25, 5.0, "Primera l\xC3\xADnea|segunda", true},
                    {6.0, 8.123, "Adi\xC3\xB3s", false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(double(s.dialogs[i].start), 1048560 + expected[i].start * 90000, 2) << i;
        EXPECT_NEAR(double(s.dialogs[i].end), 1048560 + expected[i].end * 90000, 2) << i;
        EXPECT_EQ(s.dialogs[i].text, expected[i].text) << i;
        EXPECT_EQ(s.dialogs[i].styled, expected[i].italic) << i;
    }
    EXPECT_EQ(muxtest::CheckClip(clip).packets % 32, 0u);

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(disc, 1) + "'").text;
    EXPECT_EQ(authortest::Value(clpi, "application_type"), "6") << clpi;
    EXPECT_EQ(authortest::Value(clpi, "font_count"), "1") << clpi;
    EXPECT_EQ(authortest::Value(clpi, "font[0]"), "00000") << clpi;
    EXPECT_EQ(authortest::Value(clpi, "start_time"), "524280") << clpi;
    EXPECT_EQ(authortest::Value(clpi, "end_time"), std::to_string((1048560 + 8123 * 90) / 2)) << clpi;
    EXPECT_EQ(testutil::ReadFile(disc + "/BDMV/AUXDATA/00000.otf"), testutil::ReadFile(kFont));
    EXPECT_EQ(testutil::ReadFile(muxtest::ClpiOf(disc, 1)), testutil::ReadFile(disc + "/BDMV/BACKUP/CLIPINF/00001.clpi"));

    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + disc + "'").text;
    EXPECT_NE(titles.find("pg[0] pid=0x1200 coding_type=0x90"), std::string::npos) << titles;
    // libbluray lists the text subtitles among the PG streams; it gives the sub path of a stream
    // only when the first stream of its kind comes from a sub path, so the playlist is read too
    EXPECT_NE(titles.find("pg[1] pid=0x1800 coding_type=0x92 format=0 rate=0 aspect=0 char_code=1 lang=spa"),
              std::string::npos) << titles;
    std::string mpls = testutil::ReadFile(disc + "/BDMV/PLAYLIST/00000.mpls");
    ASSERT_GT(mpls.size(), 20u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(mpls[at])) << 24 | std::uint32_t(std::uint8_t(mpls[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(mpls[at + 2])) << 8 | std::uint8_t(mpls[at + 3]);
    };
    std::size_t list = u32(8);
    ASSERT_LT(list + 10, mpls.size());
    EXPECT_EQ(std::uint8_t(mpls[list + 8]) << 8 | std::uint8_t(mpls[list + 9]), 1) << "one sub path";
    std::size_t at = list + 10;
    at += 2 + (std::uint8_t(mpls[at]) << 8 | std::uint8_t(mpls[at + 1])); // the play item
    ASSERT_LT(at + 20, mpls.size());
    EXPECT_EQ(int(std::uint8_t(mpls[at + 5])), 4) << "sub path type";
    EXPECT_EQ(mpls.substr(at + 12, 9), "00001M2TS");
    // the play item's STN entry of the text subtitles: type 2, sub path 0, sub clip 0, PID 0x1800
    EXPECT_NE(mpls.find(std::string("\x09\x02\x00\x00\x18\x00", 6)), std::string::npos);
    // libbluray decodes the dialogs from the sub path and draws each in the style's region
    std::string drawn = testutil::Run(testutil::BinDir() + "/bdcheck subtitles '" + disc + "' spa 2>/dev/null").text;
    std::size_t draws = 0;
    for (std::size_t at = 0; (at = drawn.find("cmd=3 x=100 y=800 w=1500 h=255", at)) != std::string::npos; ++at)
        ++draws;
    EXPECT_EQ(draws, 3u) << drawn;
    std::string info = testutil::Run("bd_info '" + disc + "' 2>&1").text;
    EXPECT_NE(info.find("HDMV titles"), std::string::npos) << info;
}

TEST(TextStTitle, RefusedInputsLeaveNoDisc) {
    const struct {
        const char* name;
        std::string srt;
        const char* font;
        std::uintptr_t status;
    } cases[] = {
        {"Reversed", "1\n00:00:02,000 --> 00:00:01,000\nA\n", kFont, 4929},
        {"Overlapping", "1\n00:00:01,000 --> 00:00:03,000\nA\n\n2\n00:00:02,000 --> 00:00:04,000\nB\n", kFont, 4929},
        {"FontMissing", "1\n00:00:01,000 --> 00:00:02,000\nA\n", "/nonexistent/font.otf", 8800},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        auto job = TextJob(dir, c.srt);
        muxtest::SetPath(job->Title[1].szFontFile[0], c.font);
        StepRun run = Author(*job);
        EXPECT_NE(run.result, 0) << c.name;
        EXPECT_TRUE(run.statuses.count(c.status)) << c.name << run.log;
        const std::string disc = job->BDFolder;
        EXPECT_FALSE(std::filesystem::exists(disc + "/BDMV/index.bdmv")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(muxtest::ClipOf(disc, 1))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(muxtest::ClpiOf(disc, 1))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(disc + "/BDMV/AUXDATA/00000.otf")) << c.name;
    }
}

} // namespace

namespace {

// "Subtitles" names the title's kind, not a file: the verification passes it, and refuses it
// only when its SRT does not open.
TEST(TextStTitle, VerificationPassesTheNameAndChecksTheSrt) {
    const struct {
        const char* name;
        bool srtExists;
        int problems;
        const char* line;
    } cases[] = {{"SrtOpens", true, 0, "\t\t\tText subtitles "}, {"SrtMissing", false, 1, "[ERROR] Cannot open subtitle file "}};
    for (const auto& c : cases) {
        testutil::TempDir dir;
        auto job = muxtest::MakeJob(dir / "disc");
        muxtest::SetPath(job->Title[0].Video_File, "Subtitle");
        if (c.srtExists)
            testutil::WriteFile(dir / "a.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n");
        muxtest::SetPath(job->Title[0].Subtitle_File[0], dir / "a.srt");
        LogFile log;
        log.Open(dir / "verify.txt");
        CSourceVerifier v;
        v.m_pLog = &log;
        v.m_FreeSpaceOverride = 1ull << 30;
        v.m_TimeOverride = 0;
        int problems = v.Verify(*job);
        log.Close();
        std::string text = testutil::ReadFile(dir / "verify.txt");
        EXPECT_EQ(problems, c.problems) << c.name << text;
        EXPECT_NE(text.find(std::string(c.line) + (dir / "a.srt")), std::string::npos) << c.name << text;
    }
}

} // namespace

namespace {

// The script gives at most twelve font paths, so a larger count is refused when it is read.
TEST(TextStTitle, ScriptsWithMoreThanTwelveFontsAreRefused) {
    for (int count : {12, 13}) {
        testutil::TempDir dir;
        testutil::WriteFile(dir / "s.xml", "<Authoring><Title_Count>1</Title_Count><Title/><Title><Video_File>Subtitles"
                                           "</Video_File><Font_File_Count>" + std::to_string(count) +
                                           "</Font_File_Count></Title></Authoring>");
        auto job = std::make_unique<AuthoringJob>();
        CScriptReader reader;
        std::string error = reader.ReadScript(dir / "s.xml", *job);
        EXPECT_EQ(error.empty(), count == 12) << count << ": " << error;
    }
}

} // namespace
