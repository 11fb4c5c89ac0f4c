// The subtitle script, placement, frame periods, palettes and the run-length coder, as tables of
// the cases a script or picture can bring; checked against values worked out by hand.
#include "GraphicsPalette.h"
#include "PgStreamBuilder.h"
#include "RunLengthCoder.h"
#include "SubtitleScript.h"

#include <gtest/gtest.h>

using namespace oltaric;

namespace {

struct TimesCase {
    const char* name;
    const char* part;
    int result;
    std::uint32_t start, end;
    int alignment;
};

class Times : public ::testing::TestWithParam<TimesCase> {};

TEST_P(Times, FixedColumns) {
    const TimesCase& c = GetParam();
    std::uint32_t s = 0, e = 0;
    int a = -1;
    ASSERT_EQ(ParseTimes(c.part, s, e, a), c.result);
    if (c.result == 0) {
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
        EXPECT_EQ(a, c.alignment);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Times,
    ::testing::Values(TimesCase{"OneAndAHalfToThree", "00:00:01:500&00:00:03:000&0", 0, 135000, 270000, 0},
                      TimesCase{"HoursAndMillis", "01:02:03:123&01:02:04:001&2", 0,
                                (3723u * 1000 + 123) * 90, (3724u * 1000 + 1) * 90, 2},
                      TimesCase{"MissingColonAtColumn5", "00:00001:500&00:00:03:000&0", -1, 0, 0, 0},
                      TimesCase{"MissingAmpersand", "00:00:01:500 00:00:03:000&0", -1, 0, 0, 0},
                      TimesCase{"LetterForDigit", "00:0x:01:500&00:00:03:000&0", -1, 0, 0, 0},
                      TimesCase{"CutShort", "00:00:01:500&00:00:03:000&", -1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScriptCase {
    const char* name;
    const char* text;
    int result;
    std::size_t subtitles;
    int whiteOpacity;
};

class Script : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Script, ReadWhole) {
    const ScriptCase& c = GetParam();
    BitmapSubtitleScript s;
    int line = 0;
    ASSERT_EQ(ParseSubtitleScript(c.text, s, line), c.result) << line;
    if (c.result == 0) {
        EXPECT_EQ(s.subtitles.size(), c.subtitles);
        EXPECT_EQ(s.whiteOpacity, c.whiteOpacity);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Script,
    ::testing::Values(
        ScriptCase{"MarkerInCapitalsWithZero", "SUBTITLE FILE MARK%0\r\nEND\r\n", 0, 0, 0},
        ScriptCase{"CrLf", "subtitle file mark%128\r\n00:00:01:000&00:00:02:000&0%a.bmp\r\n"
                           "00:00:02:000&00:00:03:000&1%b.bmp\r\nEND\r\n", 0, 2, 128},
        ScriptCase{"LfAloneKeepsTheLastCharacter", "subtitle file mark%255\n00:00:01:000&00:00:02:000&0%a.bmp\n", 0, 1,
                   255},
        ScriptCase{"EndOfFileEndsIt", "subtitle file mark%1\r\n00:00:01:000&00:00:02:000&0%a.bmp", 0, 1, 1},
        ScriptCase{"LinesAfterEndIgnored", "subtitle file mark%1\nEND\ngarbage\n", 0, 0, 1},
        ScriptCase{"FirstLineNotTheMarker", "00:00:01:000&00:00:02:000&0%a.bmp\nEND\n", 4927, 0, 0},
        ScriptCase{"MarkerWithoutPercent", "subtitle file mark\nEND\n", 4927, 0, 0},
        ScriptCase{"EmptyFile", "", 4927, 0, 0},
        ScriptCase{"LineWithoutPercent", "subtitle file mark%1\n00:00:01:000&00:00:02:000&0 a.bmp\n", 4929, 0, 0},
        ScriptCase{"EndBeforeStart", "subtitle file mark%1\n00:00:03:000&00:00:02:000&0%a.bmp\n", 4929, 0, 0},
        ScriptCase{"EndEqualsStart", "subtitle file mark%1\n00:00:02:000&00:00:02:000&0%a.bmp\n", 4929, 0, 0},
        ScriptCase{"OverlapsThePrevious", "subtitle file mark%1\n00:00:01:000&00:00:03:000&0%a.bmp\n"
                                          "00:00:02:000&00:00:04:000&0%b.bmp\n", 4929, 0, 0},
        ScriptCase{"OutOfOrder", "subtitle file mark%1\n00:00:05:000&00:00:06:000&0%a.bmp\n"
                                 "00:00:01:000&00:00:02:000&0%b.bmp\n", 4929, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    int alignment, w, h;
    int result, x, y;
};

class Place : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Place, InA1920x1080Frame) {
    const PlaceCase& c = GetParam();
    int x = -1, y = -1;
    ASSERT_EQ(PlaceSubtitle(c.alignment, 1920, 1080, c.w, c.h, x, y), c.result);
    if (c.result == 0) {
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Place,
                         ::testing::Values(PlaceCase{"Centre", 0, 600, 100, 0, 660, 900},
                                           PlaceCase{"Left", 1, 600, 100, 0, 80, 900},
                                           PlaceCase{"Right", 2, 600, 100, 0, 1240, 900},
                                           PlaceCase{"OtherDigitAtZero", 7, 600, 100, 0, 0, 900},
                                           PlaceCase{"RightWithoutRoomForTheMargin", 2, 1900, 100, 0, 0, 900},
                                           PlaceCase{"LeftWithoutRoomForTheMargin", 1, 1900, 100, 0, 20, 900},
                                           PlaceCase{"TallerThanTheMarginAllows", 0, 600, 1050, 0, 660, 0},
                                           PlaceCase{"FullFrame", 0, 1920, 1080, 0, 0, 0},
                                           PlaceCase{"WiderThanTheFrame", 0, 2000, 100, 4911, 0, 0},
                                           PlaceCase{"HigherThanTheFrame", 0, 600, 1081, 4911, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePeriod, ByRateCode) {
    const std::pair<int, std::uint32_t> cases[] = {{1, 3753}, {2, 3750}, {3, 3600}, {6, 3600},
                                                   {4, 3003}, {7, 3003}, {5, 0},    {0, 0}};
    for (auto [code, period] : cases)
        EXPECT_EQ(SubtitleFramePeriod(code), period) << code;
}

struct RunCase {
    const char* name;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> code;
};

class Runs : public ::testing::TestWithParam<RunCase> {};

TEST_P(Runs, OneRow) {
    const RunCase& c = GetParam();
    std::vector<std::uint8_t> out;
    RunLengthEncode(c.row, int(c.row.size()), 1, out);
    EXPECT_EQ(out, c.code);
}

std::vector<std::uint8_t> Repeat(std::uint8_t v, std::size_t n) { return std::vector<std::uint8_t>(n, v); }

INSTANTIATE_TEST_SUITE_P(
    Lengths, Runs,
    ::testing::Values(RunCase{"One", {5}, {5, 0, 0}}, RunCase{"Two", {5, 5}, {5, 5, 0, 0}},
                      RunCase{"Three", {5, 5, 5}, {0, 0x83, 5, 0, 0}},
                      RunCase{"SixtyThree", Repeat(9, 63), {0, 0x80 + 63, 9, 0, 0}},
                      RunCase{"SixtyFour", Repeat(9, 64), {0, 0xC0, 64, 9, 0, 0}},
                      RunCase{"FullLine", Repeat(9, 1920), {0, 0xC7, 0x80, 9, 0, 0}},
                      RunCase{"TransparentShort", Repeat(0, 5), {0, 5, 0, 0}},
                      RunCase{"TransparentLong", Repeat(0, 300), {0, 0x41, 0x2C, 0, 0}},
                      RunCase{"Mixed", {1, 2, 2, 3, 3, 3}, {1, 2, 2, 0, 0x83, 3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture of `colours` distinct grey-and-colour values (white first), each used on a few pixels.
RgbPicture ColourPicture(int colours) {
    RgbPicture p;
    p.width = 64;
    p.height = (colours + 63) / 64 * 2;
    p.rgb.assign(std::size_t(p.width) * std::size_t(p.height) * 3, 255);
    for (int i = 1; i < colours; ++i) {
        std::uint8_t* px = p.rgb.data() + 3 * std::size_t(i);
        px[0] = std::uint8_t(i * 7 % 256);
        px[1] = std::uint8_t(i);
        px[2] = std::uint8_t(255 - i);
    }
    for (std::size_t i = std::size_t(colours); i < std::size_t(p.width) * std::size_t(p.height); ++i)
        std::copy_n(p.rgb.data() + 3 * (i % std::size_t(colours)), 3, p.rgb.data() + 3 * i);
    return p;
}

TEST(Palette, UpTo252ColoursExactlyAndMoreReduced) {
    const struct {
        int colours;
        bool reduced;
    } cases[] = {{1, false}, {252, false}, {253, true}, {2000, true}};
    for (auto c : cases) {
        IndexedPicture out;
        ASSERT_TRUE(BuildIndexedPicture(ColourPicture(c.colours), 0x80, kMaxSubtitleColours, out)) << c.colours;
        EXPECT_EQ(out.reduced, c.reduced) << c.colours;
        EXPECT_LE(out.entries.size(), 253u) << c.colours;
        EXPECT_EQ(out.entries[0].t, 0);
        // white keeps the marker's opacity and is the first colour
        EXPECT_EQ(out.indices[0], 1);
        EXPECT_EQ(out.entries[1].t, 0x80) << c.colours;
        EXPECT_EQ(out.entries[1].y, 234); // truncated
        for (std::uint8_t i : out.indices)
            ASSERT_TRUE(i >= 1 && i < out.entries.size());
        if (!c.reduced) {
            EXPECT_EQ(out.entries.size(), std::size_t(c.colours) + 1);
        }
    }
}

TEST(Palette, StudioRangeConversion) {
    PaletteEntry black = YCbCrEntry(0, 0, 0, 255), white = YCbCrEntry(255, 255, 255, 255),
                 red = YCbCrEntry(255, 0, 0, 255);
    EXPECT_EQ(black.y, 16);
    EXPECT_EQ(black.cb, 128);
    EXPECT_EQ(white.y, 234);
    EXPECT_EQ(red.y, 81);
    EXPECT_EQ(red.cr, 239);
    EXPECT_EQ(red.cb, 90);
}

} // namespace
