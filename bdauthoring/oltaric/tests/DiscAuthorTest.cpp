// The authoring sequence: classification of title inputs (table of first bytes, names and
// folders), chapter marks from .EP files, and whole jobs of real streams read back with
// bd_info, libbluray (bdcheck) and ffprobe's bluray reader.
#include "ChapterMarks.h"
#include "ClipRecords.h"
#include "CommandAssembler.h"
#include "DiscAuthor.h"
#include "EntryPointFile.h"
#include "LogFile.h"
#include "SoundFileWriter.h"
#include "TitleClassifier.h"

#include "AuthorSupport.h"
#include "MuxTestSupport.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace oltaric;

namespace {

struct ClassifyCase {
    const char* name;
    std::string bytes; // file content ("" : no file at that path)
    std::string path;  // the video path when there is no file
    int kind;
};

std::string Block(std::string head) {
    head.resize(188, '\x55');
    return head;
}

std::string TsPacket(const std::string& payload) {
    std::string p = std::string("\x47\x01\x00\x10", 4) + payload;
    p.resize(188, '\xFF');
    return p;
}

class Classify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, KindOfTheInput) {
    const ClassifyCase& c = GetParam();
    testutil::TempDir dir;
    std::string path = c.path;
    if (!c.bytes.empty()) {
        path = dir / "input";
        testutil::WriteFile(path, c.bytes);
    }
    EXPECT_EQ(ClassifyTitleInput(path, ""), c.kind);
}

const std::string kPat = TsPacket(std::string("\x00\x00\xB0\x0D", 4));

INSTANTIATE_TEST_SUITE_P(
    Inputs, Classify,
    ::testing::Values(
        ClassifyCase{"Mpeg2Es", Block(std::string("\x00\x00\x01\xB3\x78\x04", 6)), "", 2},
        ClassifyCase{"Mpeg2EsWithLeadingZero", Block(std::string("\x00\x00\x00\x01\xB3\x78", 6)), "", 2},
        ClassifyCase{"Vc1Es", Block(std::string("\x00\x00\x01\x0F\xCA", 5)), "", 1},
        ClassifyCase{"AvcEs", Block(std::string("\x00\x00\x00\x01\x09\xF0\x00\x00\x00\x01\x67", 11)), "", 4},
        ClassifyCase{"ProgramStream", Block(std::string("\x00\x00\x01\xBA\x44", 5)), "", 22},
        ClassifyCase{"Bmp", Block("BM6"), "", 81},
        ClassifyCase{"Jpeg", Block("\xFF\xD8\xFF\xE0"), "", 82},
        ClassifyCase{"TsMpeg2AfterThePat",
                     kPat + TsPacket(std::string("\x00\x00\x01\xE0\x00\x00\x80\x80\x05\x21\x00\x01\x00\x01"
                                                 "\x00\x00\x01\xB3", 18)),
                     "", 20},
        ClassifyCase{"TsAvc",
                     kPat + TsPacket(std::string("\x00\x00\x01\xE0\x00\x00\x80\x80\x05\x21\x00\x01\x00\x01"
                                                 "\x00\x00\x00\x01\x09\xF0\x00\x00\x00\x01\x67", 25)),
                     "", 40},
        ClassifyCase{"TsVc1", kPat + TsPacket(std::string("\x00\x00\x01\xFD\x00\x00\x00\x00\x01\x0F", 10)), "", 10},
        ClassifyCase{"M2tsPat", std::string("\x00\x00\x00\x00\x47\x40\x00\x10\x00\x00\xB0", 11) + std::string(181, '\xFF'),
                     "", 100},
        ClassifyCase{"TextFile", std::string(4000, 'a'), "", -1},
        ClassifyCase{"ShortFile", "\x47\x40", "", -1},
        ClassifyCase{"PopupMenuLowerCase", "", "pop-up menu", 87},
        ClassifyCase{"AlwaysOnMenu", "", "Always-On Menu", 86},
        ClassifyCase{"Subtitle", "", "Subtitle", 92},
        ClassifyCase{"NothingAtAll", "", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Classify, TransportStreamWithoutVideoStopsAtTheBoundedPrefix) {
    testutil::TempDir dir;
    std::string path = dir / "nulls.ts";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::string pkt = TsPacket("");
        for (std::uint64_t n = 0; n < kClassifyPrefixBytes / 188 + 10; ++n)
            std::fwrite(pkt.data(), 1, pkt.size(), f);
        std::fwrite(TsPacket(std::string("\x00\x00\x01\xE0\x00\x00\x00\x00\x01\xB3", 10)).data(), 1, 188, f);
        std::fclose(f);
    }
    EXPECT_EQ(ClassifyTitleInput(path, ""), -1);
}

TEST(Classify, FolderOfPicturesAndAudioOnly) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir / "pics");
    testutil::WriteFile(dir / "pics/a.jpg", "\xFF\xD8\xFF\xE0 jpeg");
    testutil::WriteFile(dir / "pics/readme.txt", "text");
    EXPECT_EQ(CountPictureFiles(dir / "pics"), 1);
    EXPECT_EQ(ClassifyTitleInput(dir / "pics", ""), 6);
    testutil::WriteFile(dir / "a.ac3", "audio");
    EXPECT_EQ(ClassifyTitleInput("", dir / "a.ac3"), 3);
    EXPECT_EQ(ClassifyTitleInput(dir / "missing.m2v", dir / "a.ac3"), 3);
}

// A 60-second clip whose entry points lie every half second from 1 s on.
struct MarkCase {
    const char* name;
    std::vector<double> marks;
    std::vector<std::uint32_t> want; // 45 kHz
};

class Marks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marks, MarksFromTheFirstEntryPoint) {
    testutil::TempDir dir;
    std::vector<std::uint32_t> pts;
    for (int i = 0; i < 120; ++i)
        pts.push_back(90000 + std::uint32_t(i) * 45000);
    ASSERT_TRUE(WriteEntryPointFile(EntryPointFilePath(dir.Path(), 3), kEpKindMpeg2, pts.data(), std::uint32_t(pts.size())));
    auto p = std::make_unique<AuthoringPlayList>();
    std::memset(p.get(), 0, sizeof *p);
    p->PlayItem_Count = 1;
    p->PlayItem[0].PlayItem_Link_Title_No = 3;
    p->Chapter_Mark_Count = std::uint16_t(GetParam().marks.size());
    for (std::size_t i = 0; i < GetParam().marks.size(); ++i)
        p->Mark[i] = GetParam().marks[i];
    PlayListMarkList m;
    BuildChapterMarks(CWorker{}, *p, dir.Path(), m);
    std::vector<std::uint32_t> got(m.MarkTimeStamp, m.MarkTimeStamp + m.MarkCount);
    EXPECT_EQ(got, GetParam().want);
    EXPECT_EQ(m.MarkEntryEsPid, 0xFFFF);
    for (int k = 0; k < m.MarkCount; ++k)
        EXPECT_EQ(m.MarkType[k], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clip60s, Marks,
    ::testing::Values(MarkCase{"None", {}, {}},
                      MarkCase{"ZeroTenFiveThousand", {0.0, 10.0, 5000.0}, {45000, 45000 + 450000}},
                      MarkCase{"FirstMarkValueIsNotUsed", {7.0, 59.5}, {45000, 45000 + 59 * 45000 + 22500}},
                      MarkCase{"PastTheLastEntryAndNegative", {0.0, 59.6, -1.0}, {45000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Marks, MissingEntryPointFileGivesNoMarks) {
    testutil::TempDir dir;
    auto p = std::make_unique<AuthoringPlayList>();
    std::memset(p.get(), 0, sizeof *p);
    p->PlayItem_Count = 1;
    p->Chapter_Mark_Count = 2;
    p->Mark[1] = 1.0;
    PlayListMarkList m;
    msg::MessageQueue q;
    CWorker w;
    w.m_hNotifyWnd = msg::HandleToDword(q.Handle());
    BuildChapterMarks(w, *p, dir.Path(), m);
    EXPECT_EQ(m.MarkCount, 0);
    auto posted = q.Queue().TryGet();
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->wParam, 4905u);
}

const std::string kMpeg2 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video -b:v 20M "
                           "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}";
const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";

void SetCommands(AuthoringMovieObject& m, std::initializer_list<const char*> commands) {
    for (const char* c : commands)
        ASSERT_EQ(AssembleCommand(c, m.Command[m.Command_Count++]), "") << c;
}

} // namespace

// Two titles (MPEG-2 video with AC-3, and AC-3 alone), two playlists, first play and top menu,
// and a button sound: a folder that libbluray, bd_info and ffprobe read as authored.
TEST(DiscAuthor, VideoAndAudioTitlesGiveAFolderThatReadersOpen) {
    std::string video = muxtest::Fixture("mpeg2-p.m2v", kMpeg2);
    std::string audio = muxtest::Fixture("sine.ac3", kAc3);
    std::string longAudio = muxtest::Fixture("sine-181s.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=181:r=48000 "
                                                              "-ac 2 -c:a ac3 -b:a 96k -f ac3 {out}");
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 2;
    for (int t = 0; t < 2; ++t) {
        AuthoringTitle& title = job->Title[t];
        if (t == 0)
            muxtest::SetPath(title.Video_File, video);
        muxtest::SetPath(title.Audio_File[0], t == 0 ? audio : longAudio);
        title.Option_TV_System = 1;
        title.Option_Video_Format = 6;
        title.Option_Video_Frame_Rate = 1;
        title.Option_Video_Aspect_Ratio = 3;
        title.Audio_Language_Code[0] = 0x656E67;
        title.Entry_MovieObj_No = std::uint16_t(t + 1);
    }
    job->MovieObj_Count = 3;
    SetCommands(job->MovieObj[0], {"VM_Branch_JumpTitle,TitleID=1"});
    SetCommands(job->MovieObj[1], {"VM_Branch_Play_List,ListID=0"});
    SetCommands(job->MovieObj[2], {"VM_Branch_Play_List,ListID=1"});
    job->First_Play_MovieObject_ID = 0;
    job->TopMenu_MovieObject_ID = 0;
    job->Volume_Type = 1;
    job->PlayList_Count = 2;
    for (int p = 0; p < 2; ++p) {
        AuthoringPlayList& pl = job->PlayList[p];
        pl.PlayList_Playback_Type = 1;
        pl.PlayItem_Count = 1;
        pl.PlayItem[0].PlayItem_Link_Title_No = std::uint16_t(p);
        pl.PlayItem[0].Connection_Condition = 1;
    }
    job->PlayList[0].Chapter_Mark_Count = 3;
    job->PlayList[0].Mark[1] = 1.0;
    job->PlayList[0].Mark[2] = 5000.0;
    std::string wav = dir / "click.wav";
    testutil::Run("sox -n -r 48000 -b 16 -c 2 '" + wav + "' synth 0.1 sine 880");
    muxtest::SetPath(job->Button_Sound_File[0], wav);

    ASSERT_EQ(authortest::AuthorWithLog(*job), 0);
    std::string disc = dir / "disc";
    for (const char* f : {"BDMV/PLAYLIST/00000.mpls", "BDMV/BACKUP/PLAYLIST/00001.mpls", "BDMV/index.bdmv",
                          "BDMV/BACKUP/MovieObject.bdmv", "BDMV/AUXDATA/sound.bdmv", "BDMV/STREAM/00001.m2ts"})
        EXPECT_TRUE(std::filesystem::exists(disc + "/" + f)) << f;
    EXPECT_FALSE(std::filesystem::exists(disc + "/00000.EP"));
    EXPECT_EQ(testutil::ReadFile(disc + "/BDMV/PLAYLIST/00000.mpls"), testutil::ReadFile(disc + "/BDMV/BACKUP/PLAYLIST/00000.mpls"));

    std::string info = testutil::Run("bd_info '" + disc + "' 2>&1").text;
    EXPECT_NE(info.find("First Play supported: yes"), std::string::npos) << info;
    EXPECT_NE(info.find("HDMV titles         : 2"), std::string::npos) << info;

    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + disc + "'").text;
    EXPECT_NE(titles.find("clips=1 chapters=2 marks=2"), std::string::npos) << titles;
    EXPECT_NE(titles.find("  video[0] pid=0x1011 coding_type=0x02 format=6 rate=1"), std::string::npos) << titles;
    EXPECT_NE(titles.find("  audio[0] pid=0x1100 coding_type=0x81"), std::string::npos) << titles;
    EXPECT_NE(titles.find("lang=eng"), std::string::npos) << titles;
    // IN/OUT of each item equal the clip information's presentation times
    auto clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + disc + "/BDMV/CLIPINF/00000.clpi'").text;
    auto value = [&](const std::string& key) {
        auto at = clpi.find(key + "=");
        return at == std::string::npos ? std::string() : clpi.substr(at + key.size() + 1, clpi.find('\n', at) - at - key.size() - 1);
    };
    unsigned long long start = std::stoull(value("start_time")), end = std::stoull(value("end_time"));
    EXPECT_NE(titles.find(" in=" + std::to_string(start * 2) + " out=" + std::to_string(end * 2)), std::string::npos)
        << titles << clpi;
    EXPECT_NE(titles.find(" chapter[1] start=90000 "), std::string::npos) << titles;

    std::string sound = testutil::Run(testutil::BinDir() + "/bdcheck sound '" + disc + "'").text;
    EXPECT_NE(sound.find("sound[0] channels=2 frames=4800"), std::string::npos) << sound;

    // ffmpeg's reader lists only playlists of three minutes and more: the audio title's.
    std::string probe = testutil::Run("ffprobe -v error -playlist 1 -show_entries stream=codec_name -of csv=p=0 "
                                      "'bluray:" + disc + "' 2>&1").text;
    EXPECT_NE(probe.find("ac3"), std::string::npos) << probe;
}

TEST(DiscAuthor, MenuTitleWithoutVideoOptionsFailsTheJob) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 1;
    muxtest::SetPath(job->Title[0].Video_File, "Popup Menu"); // a menu name, no TV system given
    EXPECT_EQ(authortest::AuthorWithLog(*job), 99);
    EXPECT_NE(testutil::ReadFile(dir / "disc/LogFile.txt").find("Code 1946"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/STREAM/00000.m2ts"));
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/index.bdmv"));
}

TEST(DiscAuthor, ButtonSoundsOnlyWhenTheFirstSlotIsSet) {
    std::string audio = muxtest::Fixture("sine.ac3", kAc3);
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 1;
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    job->Title[0].Option_TV_System = 1;
    job->Title[0].Option_Video_Format = 6;
    job->Title[0].Option_Video_Frame_Rate = 1;
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    std::string wav = dir / "click.wav";
    testutil::Run("sox -n -r 48000 -b 16 -c 1 '" + wav + "' synth 0.1 sine 880");
    muxtest::SetPath(job->Button_Sound_File[1], wav);
    ASSERT_EQ(authortest::AuthorWithLog(*job), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/AUXDATA/sound.bdmv"));
    EXPECT_TRUE(std::filesystem::exists(dir / "disc/BDMV/index.bdmv"));
    // a refused sound is a warning: the job still succeeds, without the file
    testutil::Run("sox -n -r 44100 -b 16 -c 1 '" + wav + "' synth 0.1 sine 880");
    muxtest::SetPath(job->Button_Sound_File[0], wav);
    ASSERT_EQ(authortest::AuthorWithLog(*job), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/AUXDATA/sound.bdmv"));
    EXPECT_NE(testutil::ReadFile(dir / "disc/LogFile.txt").find("[WARNING] Incorrect WAV attribute - Code 3545"),
              std::string::npos);
}

TEST(DiscAuthor, PlayListOfAMissingClipFailsTheJob) {
    std::string audio = muxtest::Fixture("sine.ac3", kAc3);
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 1;
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    job->Title[0].Option_TV_System = 1;
    job->Title[0].Option_Video_Format = 6;
    job->Title[0].Option_Video_Frame_Rate = 1;
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    job->PlayList_Count = 1;
    job->PlayList[0].PlayItem_Count = 2;
    job->PlayList[0].PlayItem[1].PlayItem_Link_Title_No = 5;
    EXPECT_EQ(authortest::AuthorWithLog(*job), 99);
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/PLAYLIST/00000.mpls"));
}
