// Text lines, reference points by orientation and alignment, and font sizes.
#include "TextLayout.h"

#include <gtest/gtest.h>

using namespace kelvory;

TEST(TextLines, EveryLineCountsAndCarriageReturnsGo) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", {u""}},
        {u"A", {u"A"}},
        {u"A\n\nB", {u"A", u"", u"B"}},
        {u"A\r\n\r\nB\r\n", {u"A", u"", u"B", u""}},
        {u"1.\n2.\n", {u"1.", u"2.", u""}},
        {u"\nX", {u"", u"X"}},
        {u"a\rb", {u"ab"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines);
}

TEST(TextLines, ReferencePointsByOrientation) {
    const TextBox box{1000, -1000, 5000, -3000}; // 40 x 20 mm
    EXPECT_EQ(LineLength(box, 0), 4000);
    EXPECT_EQ(LineLength(box, 1800), 4000);
    EXPECT_EQ(LineLength(box, 900), 2000);
    EXPECT_EQ(LineLength(box, 2700), 2000);
    EXPECT_EQ(LineLength(box, 450), 4000); // any other value reads along x
    struct Case {
        int orientation;
        std::int64_t s, o;
        LogicalPoint expected;
    } cases[] = {
        {0, 0, 0, {1000, -1000}},     {0, 300, 50, {1050, -1300}},  {900, 0, 0, {5000, -1000}},
        {900, 300, 50, {4700, -1050}}, {1800, 0, 0, {5000, -3000}}, {1800, 300, 50, {4950, -2700}},
        {2700, 0, 0, {1000, -3000}},  {2700, 300, 50, {1300, -2950}}, {123, 300, 50, {1050, -1300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineOrigin(box, c.orientation, c.s, c.o), c.expected) << c.orientation;
}

TEST(TextLines, AlignmentOffsets) {
    struct Case {
        int align;
        std::int64_t expected;
    } cases[] = {{0, 0}, {1, 150}, {2, 300}, {3, 150}};
    for (const Case& c : cases)
        EXPECT_EQ(AlignOffset(1000, 700, c.align), c.expected) << c.align;
    EXPECT_EQ(AlignOffset(1000, 1301, 1), -150); // wider than its box: centred over both edges
}

TEST(TextLines, FontSizeIsClampedBeforeConversion) {
    struct Case {
        LONG points;
        float zoom;
        std::int32_t units;
    } cases[] = {
        {12, 1.0f, 423},     {12, 1.2f, 508},  {72, 1.0f, 2540},   {0, 1.0f, 35},
        {-12, 1.0f, 423},    {2147483647, 1.0f, 57785}, {12, 1000.0f, 8466}, // zoom clamped to 20
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontUnits(c.points, c.zoom), c.units) << c.points << " at " << c.zoom;
}
