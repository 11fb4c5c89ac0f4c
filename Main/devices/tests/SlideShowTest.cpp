// The slide show source's list and its file: durations read and written in the C locale and kept
// in range, the times of the slides on the timeline, "SlideShow.xml" checked with xmllint and
// Python's ElementTree, files of earlier versions in Windows-1252, missing pictures, and the
// list's insertions and deletions.
#include "devices/SlideShowFile.h"
#include "devices/SlideShowSrcDev.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/ITask.h"
#include "engine/UserInterface.h"

#include "TransferFixtures.h"

#include "core/AtomicFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using transfer_test::Quote;

namespace {

class SlideShowSource : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("slideshow-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetUserInterface(std::make_shared<CConsoleUserInterface>(stdout));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Picture(const std::string& name) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << "picture";
        return path;
    }
    std::string Path(const std::string& name) { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST(SlideDurations, ReadInTheCLocaleAndKeptInRange) {
    // A Spanish locale (when installed) must not change how "7.50" reads.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "es_ES.UTF-8");
    const struct {
        const char* text;
        float seconds;
    } rows[] = {
        {"7.50", 7.5f}, {"5", 5.0f},      {" 2.5 ", 2.5f},    {"abc", 5.0f},  {"", 5.0f},     {"7,50", 5.0f},
        {"nan", 5.0f},  {"inf", 3600.0f}, {"-inf", 0.04f},    {"1e30", 3600.0f}, {"1e300", 3600.0f},
        {"-1", 0.04f},  {"0", 0.04f},     {"3600.5", 3600.0f}, {"0.04", 0.04f}, {"+3", 3.0f},
    };
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(slideshow::ReadDuration(row.text), row.seconds) << row.text;
    EXPECT_EQ(slideshow::WriteDuration(7.5f), "7.50");
    EXPECT_EQ(slideshow::WriteDuration(5.0f), "5.00");
    EXPECT_EQ(slideshow::WriteDuration(0.333333f), "0.33");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SlideDurations, TimesOnTheTimeline) {
    EXPECT_EQ(CSlideShowSrcDev::SlideUnits(0.333333f), 3333329);
    EXPECT_EQ(CSlideShowSrcDev::SlideUnits(5.0f), 50000000);
    EXPECT_EQ(CSlideShowSrcDev::SlideUnits(3600.0f), 36000000000LL);
}

TEST_F(SlideShowSource, TimesListAndDuration) {
    CSlideShowSrcDev device(nullptr, Path("none.xml"));
    EXPECT_EQ(device.GetSelectedDuration(), 0.0);
    EXPECT_EQ(device.GetTotalLength(), 0);
    device.InsertSlide(-1, {Picture("b.png"), 7.5f});
    device.InsertSlide(-1, {Picture("a.jpg"), 5.0f});
    const auto times = device.SlideTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], std::make_pair(std::int64_t(0), std::int64_t(50000000)));
    EXPECT_EQ(times[1], std::make_pair(std::int64_t(50000000), std::int64_t(125000000)));
    EXPECT_EQ(device.GetTotalLength(), 125000000);
    EXPECT_DOUBLE_EQ(device.GetSelectedDuration(), 12.5);
}

TEST_F(SlideShowSource, InsertAfterTheSelectedAndDeleteSeveral) {
    CSlideShowSrcDev device(nullptr, Path("none.xml"));
    for (const char* name : {"5", "4", "3", "2", "1"})
        device.InsertSlide(-1, {name, 5.0f});
    device.InsertSlide(2, {"new", 5.0f}); // the third item selected: fourth place
    auto names = [&] {
        std::string s;
        for (const auto& slide : device.GetSlides())
            s += slide.path + " ";
        return s;
    };
    EXPECT_EQ(names(), "1 2 3 new 4 5 ");
    device.InsertSlide(99, {"first", 5.0f}); // names no slide: at the head
    EXPECT_EQ(names(), "first 1 2 3 new 4 5 ");
    device.DeleteSlides({0, 4});
    device.DeleteSlides({1, 2}); // the second and third of five
    EXPECT_EQ(names(), "1 4 5 ");
    device.GetSlides().clear(); // nothing to write back over no file
}

TEST_F(SlideShowSource, FileRoundTripIsUtf8WithTwoDecimals) {
    const std::string file = Path("show.xml");
    {
        CSlideShowSrcDev device(nullptr, file);
        device.InsertSlide(-1, {Picture("retrato.png"), 2.0f});
        device.InsertSlide(-1, {Picture("año & <vacaciones>.jpg"), 7.5f});
        device.InsertSlide(-1, {Picture("cuatro-tercios.jpg"), 5.0f});
        device.SetAudioPath(Path("música.mp3"));
    } // written when the device goes
    EXPECT_EQ(std::system(("xmllint --noout " + Quote(file)).c_str()), 0);
    std::ofstream(dir_ / "check.py") << "import sys, xml.etree.ElementTree as E\n"
                                        "head = open(sys.argv[1], 'rb').readline()\n"
                                        "print(b'encoding=\"UTF-8\"' in head)\n"
                                        "r = E.parse(sys.argv[1]).getroot()\n"
                                        "for s in r.findall('slide'): print(s.get('duration'), s.get('source'))\n"
                                        "print(r.find('audio').get('source'))\n";
    const std::string py = transfer_test::Run("python3 " + Quote(Path("check.py")) + " " + Quote(file));
    EXPECT_EQ(py, "True\n5.00 " + Path("cuatro-tercios.jpg") + "\n7.50 " + Path("año & <vacaciones>.jpg") + "\n2.00 " +
                      Path("retrato.png") + "\n" + Path("música.mp3") + "\n");
    CSlideShowSrcDev again(nullptr, file);
    ASSERT_EQ(again.GetSlides().size(), 3u);
    EXPECT_EQ(again.GetSlides()[1].path, Path("año & <vacaciones>.jpg"));
    EXPECT_FLOAT_EQ(again.GetSlides()[1].duration, 7.5f);
    EXPECT_EQ(again.GetAudioPath(), Path("música.mp3"));
}

TEST_F(SlideShowSource, AnEarlierFileInWindows1252KeepsItsAccents) {
    const std::string picture = Picture("niño.jpg");
    std::string latin = dir_.string() + "/ni\xf1o.jpg";
    Write("old.xml", "<?xml version=\"1.0\" ?><slideshow><slide source=\"" + latin +
                         "\" duration=\"3.25\" /><audio source=\"\" /></slideshow>");
    CSlideShowSrcDev device(nullptr, Path("old.xml"));
    ASSERT_EQ(device.GetSlides().size(), 1u);
    EXPECT_EQ(device.GetSlides()[0].path, picture);
    EXPECT_FLOAT_EQ(device.GetSlides()[0].duration, 3.25f);
}

TEST_F(SlideShowSource, MissingPicturesAreDroppedAndAnEmptyShowTransfersNothing) {
    const std::string kept = Picture("kept.png");
    Write("show.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><slideshow>"
                      "<slide source=\"" + Path("gone.png") + "\" duration=\"2\"/>"
                      "<slide source=\"" + kept + "\"/>"
                      "<slide duration=\"4\"/>"
                      "<audio source=\"/x.mp3\"/></slideshow>");
    {
        CSlideShowSrcDev device(nullptr, Path("show.xml"));
        ASSERT_EQ(device.GetSlides().size(), 1u);
        EXPECT_EQ(device.GetSlides()[0].path, kept);
        EXPECT_FLOAT_EQ(device.GetSlides()[0].duration, 5.0f); // no duration
        EXPECT_EQ(device.GetAudioPath(), "/x.mp3");
    }
    Write("only-missing.xml", "<slideshow><slide source=\"" + Path("gone.png") + "\"/></slideshow>");
    CSlideShowSrcDev empty(nullptr, Path("only-missing.xml"));
    EXPECT_TRUE(empty.GetSlides().empty());
    EXPECT_EQ(empty.GetSelectedDuration(), 0.0);
    TaskList tasks;
    EXPECT_FALSE(empty.CreateTasks(tasks, nullptr, nullptr));
    EXPECT_TRUE(tasks.empty());
}

TEST_F(SlideShowSource, UnreadableOrForeignFilesLeaveTheListAlone) {
    CSlideShowSrcDev device(nullptr, Path("none.xml"));
    device.InsertSlide(-1, {"x", 5.0f});
    Write("foreign.xml", "<other/>");
    Write("broken.xml", "<slideshow><slide source=");
    for (const char* name : {"none.xml", "foreign.xml", "broken.xml", ""})
        EXPECT_FALSE(device.LoadSlideShow(Path(name))) << name;
    EXPECT_EQ(device.GetSlides().size(), 1u);
    device.GetSlides().clear();
}

TEST_F(SlideShowSource, ADamagedFileIsNotReplacedByAnEmptyShow) {
    Write("show.xml", "<slideshow><slide source=");
    { CSlideShowSrcDev device(nullptr, Path("show.xml")); }
    std::ifstream in(Path("show.xml"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<slideshow><slide source=");
}

TEST_F(SlideShowSource, ASaveThatCannotBeWrittenKeepsTheEarlierFile) {
    const std::string file = Path("show.xml");
    Write("show.xml", "<slideshow/>");
    const std::string temporary = core::AtomicTemporaryName(file);
    fs::create_directories(temporary); // the temporary name is taken
    CSlideShowSrcDev device(nullptr, file);
    device.InsertSlide(-1, {Picture("a.png"), 5.0f});
    EXPECT_FALSE(device.SaveSlideShow(file));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<slideshow/>");
    fs::remove_all(temporary);
}

// transfer-run with a given file: an empty show transfers nothing and fails; whatever the
// transfer gives, the file is written back in UTF-8 with two decimals, under a Spanish locale too.
TEST_F(SlideShowSource, TheHeadlessDriverReadsAndWritesTheGivenFile) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    const fs::path bin = dir && *dir ? fs::path(dir) : fs::read_symlink("/proc/self/exe").parent_path();
    const std::string run = Quote((bin / "transfer-run").string()) + " --source slideshow --target 'Mi PC' --format 1 --out " +
                            Quote(dir_.string()) + " --slideshow ";
    Write("empty.xml", "<slideshow><slide source=\"" + Path("gone.png") + "\"/></slideshow>");
    EXPECT_NE(std::system((run + Quote(Path("empty.xml")) + " >/dev/null 2>&1").c_str()), 0);
    const std::string picture = Picture("montaña.png");
    Write("show.xml", "<slideshow><slide source=\"" + picture + "\" duration=\"7.5\"/><audio source=\"\"/></slideshow>");
    std::system(("LC_ALL=es_ES.UTF-8 " + run + Quote(Path("show.xml")) + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(std::system(("xmllint --noout " + Quote(Path("show.xml"))).c_str()), 0);
    std::ifstream in(Path("show.xml"));
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos) << text;
    EXPECT_NE(text.find("source=\"" + picture + "\" duration=\"7.50\""), std::string::npos) << text;
}

} // namespace
