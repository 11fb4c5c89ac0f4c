// Picture loading: the fitting table, the shrink rounding rule, and reading JPEG and BMP files
// of every form compared with FFmpeg's reading of the same files; refused files.
#include "PictureReader.h"
#include "StillFrame.h"

#include "PictureSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace oltaric;

namespace {

struct PlaceCase {
    const char* name;
    int w, h;
    int fitCase, width, height, left, top;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FitsTheDisplayedArea) {
    const PlaceCase& c = GetParam();
    FitPlacement p = PlaceInFrame(c.w, c.h);
    EXPECT_EQ(p.fitCase, c.fitCase);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Placement,
    ::testing::Values(PlaceCase{"Exact", 1920, 1080, kFitCopied, 1920, 1080, 0, 0},
                      PlaceCase{"OneLineShort", 1920, 1079, kFitCentredDown, 1920, 1079, 0, 1},
                      PlaceCase{"CodedHeightIsShrunk", 1920, 1088, kFitShrunk, 1905, 1080, 7, 0},
                      PlaceCase{"Pal", 720, 576, kFitCentred, 720, 576, 600, 252},
                      PlaceCase{"NarrowFullHeight", 1440, 1080, kFitCentredAcross, 1440, 1080, 240, 0},
                      PlaceCase{"DoubleCodedHeight", 3840, 2176, kFitShrunk, 1905, 1080, 7, 0},
                      PlaceCase{"FourThirdsLarge", 2400, 1800, kFitShrunk, 1440, 1080, 240, 0},
                      PlaceCase{"WidePanorama", 3840, 1000, kFitShrunk, 1920, 500, 0, 290},
                      PlaceCase{"Tall", 500, 4000, kFitShrunk, 135, 1080, 892, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShrinkIndexTable, FractionOf055TakesTheLowerIndexAnd056TheUpper) {
    EXPECT_EQ(ShrinkIndexTable(0.55, 3, 100), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(ShrinkIndexTable(0.56, 3, 100), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(ShrinkIndexTable(2.0, 4, 100), (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(ShrinkIndexTable(1.6, 3, 3), (std::vector<int>{0, 2, 2})); // 3.2 stays inside the picture
}

// Our RGB against FFmpeg's rgb24 reading of the same file.
std::string FfmpegRgb(const std::string& path) {
    return testutil::Run("ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -").text;
}

struct ReadCase {
    const char* name;
    std::string (*file)();
    int w, h;
    int maxDifference;   // per sample, against FFmpeg: JPEG decoders upsample chroma differently,
    double maxMean;      // and 5-bit fields are widened to 8 bits differently
};

class Read : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Read, GivesTheSamePixelsAsFfmpeg) {
    const ReadCase& c = GetParam();
    std::string path = c.file();
    RgbPicture pic;
    ASSERT_EQ(PictureReader::Read(path, pic), 0) << path;
    EXPECT_EQ(pic.width, c.w);
    EXPECT_EQ(pic.height, c.h);
    std::string ref = FfmpegRgb(path);
    ASSERT_EQ(ref.size(), pic.rgb.size());
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        int d = std::abs(int(std::uint8_t(ref[i])) - int(pic.rgb[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    EXPECT_LE(worst, c.maxDifference);
    EXPECT_LE(sum / double(ref.size()), c.maxMean);
}

INSTANTIATE_TEST_SUITE_P(Files, Read,
                         ::testing::Values(ReadCase{"ColourJpeg", picturetest::ColourJpeg, 1920, 1080, 255, 1.5},
                                           ReadCase{"GreyJpegAsRgb", picturetest::GreyJpeg, 1280, 720, 3, 0.5},
                                           ReadCase{"Bmp54ByteHeader", picturetest::Bmp54, 720, 576, 0, 0},
                                           ReadCase{"BmpV5Header", picturetest::BmpV5, 2400, 1800, 0, 0},
                                           ReadCase{"BmpBitFields", picturetest::BmpBitFields, 320, 240, 7, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string LE(std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += char((v >> (8 * i)) & 0xFF);
    return s;
}

// A 24-bit BMP with a 40-byte header; a negative height stores the rows top first.
std::string Bmp(int w, int h, const std::string& pixels) {
    std::string info = LE(40, 4) + LE(std::uint32_t(w), 4) + LE(std::uint32_t(h), 4) + LE(1, 2) + LE(24, 2) + LE(0, 4) +
                       LE(std::uint32_t(pixels.size()), 4) + LE(2835, 4) + LE(2835, 4) + LE(0, 4) + LE(0, 4);
    return "BM" + LE(std::uint32_t(14 + info.size() + pixels.size()), 4) + LE(0, 4) + LE(54, 4) + info + pixels;
}

TEST(Read, TopDownBmpKeepsItsTopRowFirst) {
    testutil::TempDir dir;
    // 1 x 2: top row red, bottom row blue (BGR bytes, rows padded to 4 bytes)
    std::string pixels = std::string("\x00\x00\xFF\x00", 4) + std::string("\xFF\x00\x00\x00", 4);
    testutil::WriteFile(dir / "td.bmp", Bmp(1, -2, pixels));
    RgbPicture pic;
    ASSERT_EQ(PictureReader::Read(dir / "td.bmp", pic), 0);
    ASSERT_EQ(pic.rgb.size(), 6u);
    EXPECT_EQ(pic.rgb[0], 0xFF); // red on top
    EXPECT_EQ(pic.rgb[5], 0xFF); // blue below
    EXPECT_EQ(FfmpegRgb(dir / "td.bmp"), std::string(pic.rgb.begin(), pic.rgb.end()));
}

struct RefuseCase {
    const char* name;
    int code;
};

class Refuse : public ::testing::TestWithParam<RefuseCase> {};

std::string RefusedFile(const std::string& name, const std::string& dir) {
    std::string path = dir + "/" + name;
    if (name == "cut.jpg") {
        std::string whole = testutil::ReadFile(picturetest::ColourJpeg());
        testutil::WriteFile(path, whole.substr(0, whole.size() / 2));
    } else if (name == "damaged.jpg") {
        // 3,000 bytes of garbage in the middle of the coded data
        std::string whole = testutil::ReadFile(picturetest::ColourJpeg());
        for (std::size_t i = whole.size() / 2; i < whole.size() / 2 + 3000; ++i)
            whole[i] = char(i % 7 == 0 ? 0xFF : (i * 37) & 0xFF);
        testutil::WriteFile(path, whole);
    } else if (name == "cut.bmp") {
        std::string whole = testutil::ReadFile(picturetest::Bmp54());
        testutil::WriteFile(path, whole.substr(0, whole.size() / 2));
    } else if (name == "wide.jpg") {
        testutil::Run("ffmpeg -v error -y -f lavfi -i color=c=gray:s=17000x16 -frames:v 1 -q:v 5 '" + path + "'");
    } else if (name == "huge.bmp") {
        // a header announcing 17,000 x 17,000 pixels, with no pixels behind it
        testutil::WriteFile(path, Bmp(17000, 17000, std::string(16, '\0')));
    } else if (name == "text.jpg") {
        testutil::WriteFile(path, "not a picture\n");
    } else if (name == "picture.png") {
        testutil::Run("ffmpeg -v error -y -f lavfi -i testsrc2=s=64x48 -frames:v 1 '" + path + "'");
    } else if (name == "empty.bmp") {
        testutil::WriteFile(path, "BM");
    }
    return path;
}

TEST_P(Refuse, WithItsStatus) {
    testutil::TempDir dir;
    std::string path = RefusedFile(GetParam().name, dir.Path());
    RgbPicture pic;
    EXPECT_EQ(PictureReader::Read(path, pic), GetParam().code);
    EXPECT_TRUE(pic.rgb.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, Refuse,
                         ::testing::Values(RefuseCase{"cut.jpg", 3905}, RefuseCase{"damaged.jpg", 3905}, RefuseCase{"cut.bmp", 3905},
                                           RefuseCase{"wide.jpg", 3905}, RefuseCase{"huge.bmp", 3905},
                                           RefuseCase{"text.jpg", 3905}, RefuseCase{"picture.png", 3905},
                                           RefuseCase{"empty.bmp", 3905}, RefuseCase{"missing.jpg", 3907}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '.')
                                     ch = '_';
                             return n;
                         });

TEST(StillFrame, FittedPictureIsCentredWithBlackAroundAndBelow) {
    RgbPicture pic;
    pic.width = 720;
    pic.height = 576;
    pic.rgb.assign(std::size_t(720) * 576 * 3, 255); // white
    StillFrame frame;
    FitPlacement p = frame.Load(pic);
    EXPECT_EQ(p.fitCase, kFitCentred);
    auto y = [&](int x, int row) { return frame.Y()[std::size_t(row) * kFrameWidth + std::size_t(x)]; };
    EXPECT_NEAR(y(599, 300), 16.0, 1e-9);
    EXPECT_NEAR(y(600, 300), 235.0, 0.01);
    EXPECT_NEAR(y(1319, 300), 235.0, 0.01);
    EXPECT_NEAR(y(1320, 300), 16.0, 1e-9);
    EXPECT_NEAR(y(700, 251), 16.0, 1e-9);
    EXPECT_NEAR(y(700, 252), 235.0, 0.01);
    EXPECT_NEAR(y(700, 827), 235.0, 0.01);
    EXPECT_NEAR(y(700, 828), 16.0, 1e-9);
    EXPECT_NEAR(y(700, 1087), 16.0, 1e-9); // the coded lines below the picture area
    auto cb = [&](int x, int row) { return frame.Cb()[std::size_t(row) * kChromaWidth + std::size_t(x)]; };
    EXPECT_NEAR(cb(350, 150), 128.0, 0.01);  // white
    EXPECT_NEAR(cb(299, 150), 128.0, 1e-9);  // black
    EXPECT_NEAR(cb(0, 543), 128.0, 1e-9);    // below the picture area
    RgbPicture red;
    red.width = 1920;
    red.height = 1080;
    red.rgb.assign(std::size_t(1920) * 1080 * 3, 0);
    for (std::size_t i = 0; i < red.rgb.size(); i += 6)
        red.rgb[i] = 255; // every other column red: each chroma sample is the mean of two red and two black
    frame.Load(red);
    EXPECT_NEAR(frame.Cr()[100], CrOf(127.5, 0, 0), 1e-9);
    EXPECT_NEAR(frame.Y()[0], LumaOf(255, 0, 0), 1e-9);
    EXPECT_NEAR(frame.Y()[1], 16.0, 1e-9);
}

TEST(StillFrame, ShrunkPictureTakesTheSampledRowsAndColumns) {
    // 3840 x 1000, fitted to the width with step 2: frame column c is source column 2c, and
    // frame row top + j (from the bottom) is source row 2j counted from the bottom
    RgbPicture pic;
    pic.width = 3840;
    pic.height = 1000;
    pic.rgb.resize(std::size_t(3840) * 1000 * 3);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 3840; ++x) {
            std::uint8_t* p = pic.rgb.data() + (std::size_t(y) * 3840 + std::size_t(x)) * 3;
            p[0] = std::uint8_t(x % 251);
            p[1] = std::uint8_t(y % 241);
            p[2] = 7;
        }
    StillFrame frame;
    FitPlacement p = frame.Load(pic);
    ASSERT_EQ(p.fitCase, kFitShrunk);
    ASSERT_EQ(p.width, 1920);
    ASSERT_EQ(p.height, 500);
    ASSERT_EQ(p.top, 290);
    auto at = [&](int x, int y) { return frame.Rgb().data() + (std::size_t(y) * kFrameWidth + std::size_t(x)) * 3; };
    for (int c : {0, 1, 777, 1919})
        EXPECT_EQ(at(c, 400)[0], std::uint8_t((2 * c) % 251)) << c;
    for (int j : {0, 1, 250, 499}) {
        int frameRow = p.top + p.height - 1 - j;
        int sourceRow = 1000 - 1 - 2 * j;
        EXPECT_EQ(at(5, frameRow)[1], std::uint8_t(sourceRow % 241)) << j;
    }
    EXPECT_EQ(at(5, p.top - 1)[2], 0);          // black above
    EXPECT_EQ(at(5, p.top + p.height)[2], 0);   // and below
    EXPECT_EQ(at(5, p.top)[2], 7);
}

} // namespace
