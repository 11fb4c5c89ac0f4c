// Time intervals: half-open containment, fitting into a range, normalising and comparison.
#include "Ravelin/Section.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Bounds {
    LONGLONG begin, end;
};

CSection Make(Bounds b) {
    return CSection(b.begin, b.end);
}

TEST(Section, ConstructionKeepsRawValues) {
    CSection empty;
    EXPECT_EQ(empty.begin, 0);
    EXPECT_EQ(empty.end, 0);
    CSection reversed(9, 2);
    EXPECT_EQ(reversed.begin, 9);
    EXPECT_EQ(reversed.end, 2);
    EXPECT_EQ(reversed.GetLength(), -7);
    CSection copy = reversed;
    EXPECT_FALSE(copy.IsDifferent(reversed));
}

TEST(Section, ContainsIsHalfOpen) {
    struct Case {
        Bounds s;
        LONGLONG t;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, 10, true},    {{10, 20}, 19, true}, {{10, 20}, 20, false},
        {{10, 20}, 9, false},    {{5, 5}, 5, false}, // empty interval contains nothing
        {{20, 10}, 15, false},                       // reversed: nothing until normalised
        {{-30, -10}, -30, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.s).Contains(c.t), c.inside) << c.s.begin << ".." << c.s.end << " @" << c.t;
}

TEST(Section, FitIntoKeepsTheLengthWherePossible) {
    struct Case {
        Bounds s, range, expected;
    };
    const Case cases[] = {
        {{95, 105}, {0, 100}, {90, 100}},  // past the end: moved left
        {{-5, 5}, {0, 100}, {0, 10}},      // before the start: moved right
        {{0, 200}, {0, 100}, {0, 100}},    // longer than the range: becomes the range
        {{50, 150}, {0, 100}, {0, 100}},   // exactly as long: becomes the range
        {{300, 400}, {0, 100}, {0, 100}},  // as long and far away
        {{20, 30}, {0, 100}, {20, 30}},    // inside: unchanged
        {{-50, 150}, {0, 100}, {0, 100}},  // overhangs both ends
        {{-200, -190}, {0, 100}, {0, 10}}, // entirely before
        {{500, 510}, {0, 100}, {90, 100}}, // entirely after
        {{90, 100}, {0, 100}, {90, 100}},  // touching the end
    };
    for (const Case& c : cases) {
        CSection s = Make(c.s);
        s.FitInto(Make(c.range));
        EXPECT_EQ(s.begin, c.expected.begin) << c.s.begin << ".." << c.s.end;
        EXPECT_EQ(s.end, c.expected.end) << c.s.begin << ".." << c.s.end;
    }
}

TEST(Section, FitIntoTakesTheRangeByValue) {
    CSection s(95, 105);
    s.FitInto(s); // fitting into itself changes nothing
    EXPECT_EQ(s.begin, 95);
    EXPECT_EQ(s.end, 105);
}

TEST(Section, NormalizeSwapsOnlyReversedBounds) {
    struct Case {
        Bounds in, out;
    };
    const Case cases[] = {{{7, 3}, {3, 7}}, {{3, 7}, {3, 7}}, {{5, 5}, {5, 5}}, {{-1, -9}, {-9, -1}}};
    for (const Case& c : cases) {
        CSection s = Make(c.in);
        s.Normalize();
        EXPECT_EQ(s.begin, c.out.begin);
        EXPECT_EQ(s.end, c.out.end);
    }
}

TEST(Section, IsDifferentComparesBothBounds) {
    struct Case {
        Bounds a, b;
        bool different;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2}, false}, {{1, 2}, {1, 3}, true}, {{0, 2}, {1, 2}, true}, {{2, 1}, {1, 2}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.a).IsDifferent(Make(c.b)), c.different);

    // Equal bounds reached by different histories are not different.
    CSection moved(95, 105);
    moved.FitInto(CSection(0, 100));
    CSection swapped(100, 90);
    swapped.Normalize();
    EXPECT_FALSE(moved.IsDifferent(swapped));
}

TEST(Section, ExtremeValuesWrapLikeMachineArithmetic) {
    using L = std::numeric_limits<LONGLONG>;
    CSection whole(L::min(), L::max());
    EXPECT_EQ(whole.GetLength(), -1); // 2^64 - 1 wraps
    CSection s(L::max() - 5, L::max());
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_TRUE(s.Contains(L::max() - 1));
    EXPECT_FALSE(s.Contains(L::max()));
}

} // namespace
