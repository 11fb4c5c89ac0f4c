// The slide show turned into video by transfer-run: three pictures (JPEG, PNG with "ñ" in its
// path, BMP) and an MP3 to MPEG-4, in the C and in a Spanish locale, checked with ffprobe (length
// of the file and of its audio), a strict decode by ffmpeg, the picture's colour at chosen times
// and the slide-show file written back (xmllint, Python's ElementTree); a sound shorter than the
// show is followed by silence to the end (ffmpeg's volumedetect); a picture that does not decode
// fails the transfer with its name and leaves no output.
#include "TransferFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace transfer_test;

namespace {

// Whether the system has the locale (install-deps generates es_ES.UTF-8).
bool HasLocale(const std::string& name) {
    if (name == "C")
        return true;
    const std::string all = transfer_test::Run("locale -a");
    std::string want = name;
    for (char& c : want)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto dash = want.find("utf-8");
    if (dash != std::string::npos)
        want.replace(dash, 5, "utf8");
    std::string lower = all;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ("\n" + lower).find("\n" + want + "\n") != std::string::npos;
}

class SlideShowRender : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name ("Name/0") holds a slash: one folder level, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = fs::temp_directory_path() / ("slideshow-render-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // transfer-run's exit status (in the C locale unless `locale` names another); its output goes
    // to `log`.
    int Transfer(const std::string& show, const std::string& locale = "C") const {
        const std::string command = "LC_ALL=" + locale + " XDG_DATA_HOME=" + Quote(Path("data")) + " XDG_CONFIG_HOME=" +
                                    Quote(Path("config")) + " " + Quote(Bin("transfer-run")) +
                                    " --source slideshow --slideshow " + Quote(show) +
                                    " --target 'Mi PC' --format 1 --out " + Quote(Path("out")) + " >" +
                                    Quote(Path("log")) + " 2>&1";
        return std::system(command.c_str());
    }
    std::string Log() const {
        std::ifstream in(Path("log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

std::string Slide(const std::string& path, const char* seconds) {
    return "<slide source=\"" + path + "\" duration=\"" + seconds + "\"/>";
}

// The average colour of a 16x16 square of the frame at `seconds` whose top left is (x, y), as
// "rrggbb".
std::string Colour(const std::string& file, double seconds, int x, int y) {
    char at[32], crop[64];
    std::snprintf(at, sizeof at, "%.2f", seconds);
    std::snprintf(crop, sizeof crop, "crop=16:16:%d:%d,scale=1:1", x, y);
    return transfer_test::Run("ffmpeg -v error -ss " + std::string(at) + " -i " + Quote(file) + " -frames:v 1 -vf " +
                              crop + " -f rawvideo -pix_fmt rgb24 - | xxd -p | tr -d '\\n'");
}

bool Near(const std::string& rgb, int r, int g, int b) {
    if (rgb.size() != 6)
        return false;
    const int got[3] = {std::stoi(rgb.substr(0, 2), nullptr, 16), std::stoi(rgb.substr(2, 2), nullptr, 16),
                        std::stoi(rgb.substr(4, 2), nullptr, 16)};
    const int want[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > 24)
            return false;
    return true;
}

class SlideShowRenderInLocale : public SlideShowRender, public ::testing::WithParamInterface<const char*> {};

// In a Spanish locale "7.5" is still seven and a half seconds, and the file is written back
// with points.
TEST_P(SlideShowRenderInLocale, ThreePicturesAndASoundBecomeOneVideo) {
    const std::string locale = GetParam();
    if (!HasLocale(locale))
        GTEST_SKIP() << locale << " is not installed (scripts/install-deps generates it)";
    const std::string red = Fixture("slide-red.jpg", "-f lavfi -i color=red:s=400x300 -frames:v 1");
    const std::string green = Fixture("slide-green.png", "-f lavfi -i color=lime:s=640x360 -frames:v 1");
    const std::string blue = Fixture("slide-blue.bmp", "-f lavfi -i color=blue:s=300x400 -frames:v 1");
    const std::string sound = Fixture("slide-sound.mp3", "-f lavfi -i sine=f=440:d=20 -ac 2 -ar 44100");
    const std::string greenHere = Path("montaña.png");
    fs::copy_file(green, greenHere);
    Write("show.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><slideshow><audio source=\"" + sound + "\"/>" +
                          Slide(red, "5.0") + Slide(greenHere, "7.5") + Slide(blue, "2.0") + "</slideshow>");
    ASSERT_EQ(Transfer(Path("show.xml"), locale), 0) << Log();
    const auto names = SortedNames(Path("out"));
    ASSERT_EQ(names.size(), 1u);
    const std::string video = Path("out") + "/" + names[0];

    // The show's file as the transfer left it.
    EXPECT_EQ(std::system(("xmllint --noout " + Quote(Path("show.xml"))).c_str()), 0);
    std::ifstream saved(Path("show.xml"));
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << text;
    EXPECT_EQ(transfer_test::Run("python3 -c \"import sys, xml.etree.ElementTree as E; "
                                 "print(' '.join(s.get('duration') + '|' + s.get('source').rsplit('/', 1)[-1] "
                                 "for s in E.parse(sys.argv[1]).getroot().iter('slide')))\" " +
                                 Quote(Path("show.xml"))),
              "5.00|slide-red.jpg 7.50|montaña.png 2.00|slide-blue.bmp\n");

    auto format = KeyValues(transfer_test::Run("ffprobe -v error -show_entries format=duration -of default=nw=1 " + Quote(video)));
    EXPECT_NEAR(std::stod(format["duration"]), 14.5, 0.1);
    auto audio = KeyValues(transfer_test::Run("ffprobe -v error -select_streams a:0 -show_entries stream=duration -of default=nw=1 " +
                               Quote(video)));
    EXPECT_NEAR(std::stod(audio["duration"]), 14.5, 0.1);
    auto picture = KeyValues(transfer_test::Run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate "
                                 "-of default=nw=1 " + Quote(video)));
    EXPECT_EQ(picture["width"], "720");
    EXPECT_EQ(picture["height"], "576");
    EXPECT_EQ(picture["r_frame_rate"], "25/1");
    EXPECT_EQ(std::system(("ffmpeg -v error -xerror -i " + Quote(video) + " -f null - 2>/dev/null").c_str()), 0);

    // The middle shows the slide of its time; the 16:9 picture keeps its aspect with black
    // bands above and below (720x405), the portrait one with bands left and right (432x576).
    const struct {
        double seconds;
        int x, y;
        int r, g, b;
    } points[] = {{0.5, 352, 280, 255, 0, 0},  {4.8, 352, 280, 255, 0, 0},  {5.2, 352, 280, 0, 255, 0},
                  {7.0, 352, 280, 0, 255, 0},  {7.0, 352, 0, 0, 0, 0},      {7.0, 352, 560, 0, 0, 0},
                  {7.0, 0, 280, 0, 255, 0},    {12.3, 352, 280, 0, 255, 0}, {12.7, 352, 280, 0, 0, 255},
                  {13.5, 352, 280, 0, 0, 255}, {13.5, 0, 280, 0, 0, 0},     {13.5, 704, 280, 0, 0, 0},
                  {13.5, 352, 0, 0, 0, 255}};
    for (const auto& p : points) {
        const std::string rgb = Colour(video, p.seconds, p.x, p.y);
        EXPECT_TRUE(Near(rgb, p.r, p.g, p.b)) << p.seconds << " s at " << p.x << "," << p.y << ": " << rgb;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, SlideShowRenderInLocale, ::testing::Values("C", "es_ES.UTF-8"),
                         [](const auto& info) { return std::string(info.param) == "C" ? "C" : "Spanish"; });

// The loudest sample of the output's sound between two times, in dB (volumedetect).
double MaxVolume(const std::string& file, double from, double length) {
    char times[64];
    std::snprintf(times, sizeof times, "-ss %.2f -t %.2f", from, length);
    const std::string out = transfer_test::Run("ffmpeg -nostdin -hide_banner " + std::string(times) + " -i " +
                                               Quote(file) + " -map 0:a -af volumedetect -f null - 2>&1");
    const auto at = out.find("max_volume: ");
    return at == std::string::npos ? 0 : std::stod(out.substr(at + 12));
}

// A 2 s sound under a 5 s show: the video and the sound both last 5 s, the sound is silent after
// its end.
TEST_F(SlideShowRender, ASoundShorterThanTheShowEndsInSilence) {
    const std::string red = Fixture("slide-red.jpg", "-f lavfi -i color=red:s=400x300 -frames:v 1");
    const std::string blue = Fixture("slide-blue.bmp", "-f lavfi -i color=blue:s=300x400 -frames:v 1");
    const std::string sound = Fixture("slide-short.mp3", "-f lavfi -i sine=f=440:d=2 -ac 2 -ar 44100");
    Write("show.xml", "<slideshow>" + Slide(red, "3.0") + Slide(blue, "2.0") + "<audio source=\"" + sound +
                          "\"/></slideshow>");
    ASSERT_EQ(Transfer(Path("show.xml")), 0) << Log();
    const auto names = SortedNames(Path("out"));
    ASSERT_EQ(names.size(), 1u);
    const std::string video = Path("out") + "/" + names[0];
    auto format = KeyValues(transfer_test::Run("ffprobe -v error -show_entries format=duration -of default=nw=1 " + Quote(video)));
    EXPECT_NEAR(std::stod(format["duration"]), 5.0, 0.1);
    for (const char* stream : {"v:0", "a:0"}) {
        auto probe = KeyValues(transfer_test::Run("ffprobe -v error -select_streams " + std::string(stream) +
                                                  " -show_entries stream=duration -of default=nw=1 " + Quote(video)));
        EXPECT_NEAR(std::stod(probe["duration"]), 5.0, 0.1) << stream;
    }
    EXPECT_GT(MaxVolume(video, 0.3, 1.4), -30.0); // the tone (lavfi makes it at -18 dB)
    EXPECT_LT(MaxVolume(video, 2.4, 2.4), -60.0); // silence to the end
    EXPECT_EQ(std::system(("ffmpeg -v error -xerror -i " + Quote(video) + " -f null - 2>/dev/null").c_str()), 0);
}

TEST_F(SlideShowRender, APictureThatDoesNotDecodeFailsNamingIt) {
    const std::string red = Fixture("slide-red.jpg", "-f lavfi -i color=red:s=400x300 -frames:v 1");
    Write("broken.png", "not a picture");
    Write("show.xml", "<slideshow>" + Slide(red, "1.0") + Slide(Path("broken.png"), "1.0") + "</slideshow>");
    EXPECT_NE(Transfer(Path("show.xml")), 0);
    EXPECT_NE(Log().find(Path("broken.png")), std::string::npos) << Log();
    EXPECT_TRUE(SortedNames(Path("out")).empty());
}

} // namespace
