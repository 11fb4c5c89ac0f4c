// Slide-show titles: slide durations, the picture list, and whole jobs of a folder of pictures
// read back with FFmpeg (decoding, picture times, luma PSNR against the fitted sources) and
// libbluray (clip information, chapters); refused folders leave no clip behind.
#include "DiscAuthor.h"
#include "LogFile.h"
#include "SlideShowBuilder.h"
#include "StatusCodes.h"

#include "AuthorSupport.h"
#include "PictureSupport.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <sstream>

using namespace oltaric;

namespace {

struct DurationCase {
    const char* name;
    bool hasMark;
    double seconds;
    std::uint32_t ticks;
};

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, FromTheFirstMark) {
    EXPECT_EQ(SlideDuration(GetParam().hasMark, GetParam().seconds), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Marks, Duration,
                         ::testing::Values(DurationCase{"FiveSeconds", true, 5.0, 450000},
                                           DurationCase{"FractionAbove04RoundsUp", true, 1.000005, 90001},
                                           DurationCase{"FractionBelow04RoundsDown", true, 1.000004, 90000},
                                           DurationCase{"ZeroMarkGivesFiveSeconds", true, 0.0, 450000},
                                           DurationCase{"NegativeMarkGivesFiveSeconds", true, -2.0, 450000},
                                           DurationCase{"NoMarkGivesFiveSeconds", false, 0.0, 450000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder of the whole-job test: pictures of every kind, and files that are not pictures.
struct Slide {
    const char* name;
    std::string (*file)();
    int fittedW, fittedH;
    double minPsnr;
};
const Slide kSlides[] = {
    {"a-colour.jpg", picturetest::ColourJpeg, 1920, 1080, 36},
    {"b-grey.jpg", picturetest::GreyJpeg, 1280, 720, 36},
    {"c-pal.bmp", picturetest::Bmp54, 720, 576, 36},
    {"d-large.bmp", picturetest::BmpV5, 1440, 1080, 30}, // shrunk: FFmpeg samples other positions
};

std::string MakeFolder(const testutil::TempDir& dir) {
    std::string folder = dir / "slides";
    std::filesystem::create_directories(folder);
    // listed in the byte order of the names, whatever order they were written in
    for (int i = 3; i >= 0; --i)
        std::filesystem::copy_file(kSlides[i].file(), folder + "/" + kSlides[i].name);
    testutil::WriteFile(folder + "/notes.txt", "not a picture\n");
    testutil::Run("ffmpeg -v error -y -f lavfi -i testsrc2=s=64x48 -frames:v 1 '" + folder + "/b2-picture.png'");
    return folder;
}

std::unique_ptr<AuthoringJob> SlideJob(const std::string& disc, const std::string& folder, double firstMark) {
    auto job = muxtest::MakeJob(disc);
    AuthoringTitle& title = job->Title[0];
    muxtest::SetPath(title.Video_File, folder);
    title.Option_TV_System = 3;
    title.Option_Video_Format = 6; // stills are 1080i whatever the option says
    title.Option_Video_Frame_Rate = 1;
    title.Option_Video_Aspect_Ratio = 3;
    authortest::PlayFirstTitle(*job);
    AuthoringPlayList& pl = job->PlayList[0];
    pl.Chapter_Mark_Count = 1;
    pl.Mark[0] = firstMark;
    return job;
}

struct JobRun {
    int result = -1;
    std::set<std::uintptr_t> statuses;
};

JobRun Author(const AuthoringJob& job, std::int32_t abortValue = 0) {
    msg::MessageQueue queue;
    LogFile log;
    log.Open(std::string(job.BDFolder) + "/LogFile.txt");
    std::atomic<std::int32_t> abort{abortValue};
    CWorker w;
    w.m_hNotifyWnd = msg::HandleToDword(queue.Handle());
    w.m_pLog = &log;
    w.m_pAbortFlag = &abort;
    JobRun run;
    run.result = AuthorDisc(w, job);
    log.Close();
    while (auto m = queue.Queue().TryGet())
        if (m->message == WM_BD_STATUS)
            run.statuses.insert(m->wParam);
    return run;
}

TEST(SlideShow, FolderOfPicturesBecomesOneStillPerChapter) {
    testutil::TempDir dir;
    std::string folder = MakeFolder(dir);
    std::string disc = dir / "disc";
    auto job = SlideJob(disc, folder, 2.0);
    JobRun run = Author(*job);
    ASSERT_EQ(run.result, 0) << testutil::ReadFile(disc + "/LogFile.txt");
    std::string clip = disc + "/BDMV/STREAM/00000.m2ts";
    EXPECT_FALSE(std::filesystem::exists(disc + "/00000.EP"));
    EXPECT_FALSE(std::filesystem::exists(disc + "/RAW.M2V"));

    EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + clip + "' -f null - 2>&1").text, "");
    muxtest::ClipCheck check = muxtest::CheckClip(clip);
    EXPECT_TRUE(check.syncOk);
    EXPECT_TRUE(check.atsMonotonic);
    EXPECT_TRUE(check.pcrOffsetConstant);
    EXPECT_LE(check.maxPcrGap, 2700000u); // 100 ms
    EXPECT_EQ(check.packets % 32, 0u);
    std::string stream = testutil::Run("ffprobe -v error -select_streams v -show_entries stream=codec_name,width,height "
                                       "-of default=nw=1 '" + clip + "'").text;
    EXPECT_EQ(stream.rfind("codec_name=mpeg2video\nwidth=1920\nheight=1080\n", 0), 0u) << stream;
    std::string frames = testutil::Run("ffprobe -v error -select_streams v -show_entries frame=pts,pict_type "
                                       "-of csv=p=0 '" + clip + "'").text;
    std::istringstream lines(frames);
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(lines, line))
        if (!line.empty())
            seen.push_back(line);
    ASSERT_EQ(seen.size(), 4u) << frames;
    for (std::size_t k = 0; k < 4; ++k) // 1,048,560 + k x 180,000 ticks: 11.6507 s, 13.6507 s, ...
        EXPECT_EQ(seen[k].rfind(std::to_string(1048560 + 180000 * k) + ",I", 0), 0u) << frames;

    for (int k = 0; k < 4; ++k) {
        const Slide& s = kSlides[k];
        double psnr = picturetest::LumaPsnr(clip, "", s.file(), s.fittedW, s.fittedH,
                                            "select=eq(n\\," + std::to_string(k) + ")");
        EXPECT_GE(psnr, s.minPsnr) << s.name;
    }

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + disc + "/BDMV/CLIPINF/00000.clpi'").text;
    EXPECT_EQ(authortest::Value(clpi, "application_type"), "2") << clpi;
    EXPECT_EQ(authortest::Value(clpi, "num_ep_fine"), "4") << clpi;
    EXPECT_EQ(authortest::Value(clpi, "start_time"), "524280") << clpi; // 45 kHz
    EXPECT_EQ(authortest::Value(clpi, "end_time"), "884280") << clpi;   // the last slide ends D later
    EXPECT_NE(clpi.find("stream[0] pid=0x1011 coding_type=0x02 format=4 rate=3 aspect=3"), std::string::npos) << clpi;
    // libbluray rebuilds entry times to 512 ticks
    EXPECT_NE(clpi.find("ep[3] pts=" + std::to_string((1048560 + 3 * 180000) & ~511)), std::string::npos) << clpi;
    EXPECT_EQ(testutil::ReadFile(disc + "/BDMV/CLIPINF/00000.clpi"),
              testutil::ReadFile(disc + "/BDMV/BACKUP/CLIPINF/00000.clpi"));
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + disc + "'").text;
    EXPECT_NE(titles.find("clips=1 chapters=4"), std::string::npos) << titles;
    std::string info = testutil::Run("bd_info '" + disc + "' 2>&1").text;
    EXPECT_NE(info.find("HDMV titles         : 1"), std::string::npos) << info;
}

struct BadCase {
    const char* name;
    std::string (*make)(const std::string& folder);
    std::uintptr_t status;
};

std::string GoodAndCutJpeg(const std::string& folder) {
    std::filesystem::copy_file(picturetest::ColourJpeg(), folder + "/1.jpg");
    std::string whole = testutil::ReadFile(picturetest::ColourJpeg());
    testutil::WriteFile(folder + "/2.jpg", whole.substr(0, whole.size() * 2 / 3));
    return folder;
}

std::string TooWideJpeg(const std::string& folder) {
    testutil::Run("ffmpeg -v error -y -f lavfi -i color=c=gray:s=17000x16 -frames:v 1 -q:v 5 '" + folder + "/wide.jpg'");
    return folder;
}

class BadFolder : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFolder, FailsTheJobWithItsStatusAndLeavesNoClip) {
    testutil::TempDir dir;
    std::string folder = dir / "slides";
    std::filesystem::create_directories(folder);
    GetParam().make(folder);
    std::string disc = dir / "disc";
    JobRun run = Author(*SlideJob(disc, folder, 2.0));
    EXPECT_NE(run.result, 0);
    EXPECT_TRUE(run.statuses.count(GetParam().status));
    EXPECT_TRUE(run.statuses.count(1940));
    for (const char* f : {"BDMV/STREAM/00000.m2ts", "BDMV/CLIPINF/00000.clpi", "BDMV/BACKUP/CLIPINF/00000.clpi",
                          "BDMV/index.bdmv", "00000.EP", "RAW.M2V"})
        EXPECT_FALSE(std::filesystem::exists(disc + "/" + f)) << f;
}

INSTANTIATE_TEST_SUITE_P(Folders, BadFolder,
                         ::testing::Values(BadCase{"OneGoodOneCutJpeg", GoodAndCutJpeg, 3905},
                                           BadCase{"JpegOf17000Pixels", TooWideJpeg, 3905}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BuildRun {
    int result = -1;
    std::set<std::uintptr_t> statuses;
};

BuildRun BuildDirect(const AuthoringJob& job, std::int32_t abortValue) {
    msg::MessageQueue queue;
    std::atomic<std::int32_t> abort{abortValue};
    CSlideShowBuilder b;
    b.m_hNotifyWnd = msg::HandleToDword(queue.Handle());
    b.m_pAbortFlag = &abort;
    auto info = std::make_unique<ClipProgramInfo>();
    std::memset(info.get(), 0, sizeof(ClipProgramInfo));
    BuildRun run;
    run.result = b.Build(0, job, *info);
    while (auto m = queue.Queue().TryGet())
        if (m->message == WM_BD_STATUS)
            run.statuses.insert(m->wParam);
    return run;
}

// A folder with one BMP picture (the clip is created before the first picture is coded).
std::string OnePictureFolder(const testutil::TempDir& dir) {
    std::string folder = dir / "slides";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(picturetest::Bmp54(), folder + "/1.bmp");
    return folder;
}

TEST(SlideShowBuilder, FolderWithoutPicturesIs1968) {
    testutil::TempDir dir;
    std::string folder = dir / "slides";
    std::filesystem::create_directories(folder);
    testutil::WriteFile(folder + "/text.jpg", "a text file named like a picture\n");
    EXPECT_EQ(CSlideShowBuilder::CountPictures(folder), 0);
    BuildRun run = BuildDirect(*SlideJob(dir / "disc", folder, 2.0), 0);
    EXPECT_EQ(run.result, 99);
    EXPECT_TRUE(run.statuses.count(1968));
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/STREAM/00000.m2ts"));
}

TEST(SlideShowBuilder, CancelledBuildRemovesItsClip) {
    testutil::TempDir dir;
    std::string folder = OnePictureFolder(dir);
    BuildRun run = BuildDirect(*SlideJob(dir / "disc", folder, 2.0), 1);
    EXPECT_EQ(run.result, 100);
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/BDMV/STREAM/00000.m2ts"));
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/00000.EP"));
}

TEST(SlideShowBuilder, TvSystemTheEncoderCannotCodeIs1946) {
    testutil::TempDir dir;
    std::string folder = OnePictureFolder(dir);
    auto job = SlideJob(dir / "disc", folder, 2.0);
    job->Title[0].Option_TV_System = 1;
    BuildRun run = BuildDirect(*job, 0);
    EXPECT_EQ(run.result, 99);
    EXPECT_TRUE(run.statuses.count(1946));
}

TEST(SlideShowBuilder, ListsPicturesInTheByteOrderOfTheirNames) {
    testutil::TempDir dir;
    for (const char* n : {"b.bmp", "B.bmp", "a.bmp", "\xC3\xA9.bmp"})
        testutil::WriteFile(dir / n, "BM");
    testutil::WriteFile(dir / "c.txt", "text");
    std::vector<std::string> names;
    for (const std::string& p : ListPictureFiles(dir.Path()))
        names.push_back(std::filesystem::path(p).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"B.bmp", "a.bmp", "b.bmp", "\xC3\xA9.bmp"}));
}

// The script of a one-title slide show (element 0 of each list is the reader's placeholder).
std::string SlideScript(const std::string& out, const std::string& folder) {
    return "<?xml version=\"1.0\"?>\n<Authoring>\n  <BDFolder>" + out +
           "</BDFolder>\n  <Title_Count>1</Title_Count>\n  <MovieObj_Count>1</MovieObj_Count>\n"
           "  <PlayList_Count>1</PlayList_Count>\n  <Volume_Type>1</Volume_Type>\n  <Title/>\n"
           "  <Title><Video_File>" + folder + "</Video_File><Option_TV_System>4</Option_TV_System>"
           "<Option_Video_Format>4</Option_Video_Format><Option_Video_Frame_Rate>4</Option_Video_Frame_Rate>"
           "<Option_Video_Aspect_Ratio>4</Option_Video_Aspect_Ratio><Entry_MovieObj_No>0</Entry_MovieObj_No></Title>\n"
           "  <MovieObj/>\n  <MovieObj><Command_Count>1</Command_Count><Command/>"
           "<Command>VM_Branch_Play_List,ListID=0</Command></MovieObj>\n  <PlayList/>\n"
           "  <PlayList><PlayList_Playback_Type>1</PlayList_Playback_Type><PlayItem_Count>1</PlayItem_Count><PlayItem/>"
           "<PlayItem><PlayItem_Link_Title_No>0</PlayItem_Link_Title_No><Connection_Condition>1</Connection_Condition>"
           "</PlayItem><Chapter_Mark_Count>1</Chapter_Mark_Count><Chapter/><Chapter><Mark>1.5</Mark></Chapter>"
           "</PlayList>\n</Authoring>\n";
}

TEST(OltaricAuthor, RunsASlideShowScriptAndFailsOnACutPicture) {
    testutil::TempDir dir;
    std::string good = dir / "good", bad = dir / "bad";
    std::filesystem::create_directories(good);
    std::filesystem::create_directories(bad);
    std::filesystem::copy_file(picturetest::GreyJpeg(), good + "/1.jpg");
    std::filesystem::copy_file(picturetest::Bmp54(), good + "/2.bmp");
    std::filesystem::copy_file(picturetest::GreyJpeg(), bad + "/1.jpg");
    std::string whole = testutil::ReadFile(picturetest::ColourJpeg());
    testutil::WriteFile(bad + "/2.jpg", whole.substr(0, whole.size() / 2));
    for (const char* name : {"good", "bad"}) {
        std::string out = dir / (std::string("out-") + name);
        std::filesystem::create_directories(out);
        testutil::WriteFile(dir / (std::string(name) + ".xml"), SlideScript(out, dir / name));
        auto run = testutil::Run(testutil::BinDir() + "/oltaric-author '" + dir / (std::string(name) + ".xml") + "' 2>&1");
        std::string clip = out + "/BDMV/STREAM/00000.m2ts";
        if (std::string(name) == "good") {
            EXPECT_EQ(run.status, 0) << run.text;
            // 29.97 Hz stills of 4:3 (the record's 4), 1.5 s apart
            std::string frames = testutil::Run("ffprobe -v error -select_streams v -show_entries frame=pts -of csv=p=0 '" +
                                               clip + "'").text;
            EXPECT_EQ(frames.rfind("1048560,", 0), 0u) << frames;
            EXPECT_NE(frames.find("\n1183560,"), std::string::npos) << frames;
            EXPECT_EQ(frames.find("\n13"), std::string::npos) << frames; // no third picture
            std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + out + "/BDMV/CLIPINF/00000.clpi'").text;
            EXPECT_NE(clpi.find("stream[0] pid=0x1011 coding_type=0x02 format=4 rate=4 aspect=2"), std::string::npos) << clpi;
        } else {
            EXPECT_NE(run.status, 0) << run.text;
            EXPECT_NE(run.text.find("status 3905"), std::string::npos) << run.text;
            EXPECT_NE(run.text.find("status 8800"), std::string::npos) << run.text;
            EXPECT_FALSE(std::filesystem::exists(clip));
            EXPECT_FALSE(std::filesystem::exists(out + "/BDMV/CLIPINF/00000.clpi"));
            EXPECT_FALSE(std::filesystem::exists(out + "/BDMV/index.bdmv"));
        }
    }
}

} // namespace
