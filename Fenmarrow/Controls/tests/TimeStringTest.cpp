// CTimeString: the formats of every mode, parsing and stepping of clock text, tick candidates,
// and settings that would divide by zero.
#include "common/TimeString.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct FormatCase {
    int mode;
    int64_t unitsPerSec, beatsPerBar, unitsPerBeat, position;
    const char* text;
};

TEST(TimeString, FormatsEveryMode) {
    const FormatCase cases[] = {
        {0, 1000, 4, 250, 3725500, "01:02:05:500"},
        {1, 1000, 4, 250, 3725500, "62m 05s:500"},
        {5, 1000, 4, 250, 3725500, "3725500 ms"},
        {2, 1000, 4, 1000, 5250, "2:2:250"},
        {4, 1000, 4, 250, 1234567, "1 234 567"},
        {4, 1000, 4, 250, 123, "123"},
        {4, 1000, 4, 250, 1234, "1 234"},
        {4, 1000, 4, 250, -1234567, "-1 234 567"},
        {4, 1000, 4, 250, -123, "-123"},
        {4, 1000, 4, 250, -123456, "-123 456"},
        {3, 1000, 4, 250, 3725520, "01:02:05:13"},
        {0, 10000000, 4, 250, 0, "00:00:00:000"},
        {5, 10000000, 4, 250, INT64_MAX, "922337203685477 ms"},
    };
    for (const auto& c : cases) {
        CTimeString t;
        t.SetFormat(c.mode, c.unitsPerSec, c.beatsPerBar, c.unitsPerBeat);
        t.Format(c.position);
        EXPECT_EQ(t.Text(), c.text) << "mode " << c.mode << " position " << c.position;
    }
}

TEST(TimeString, SettingsThatDivideByZeroLeaveTheText) {
    const FormatCase cases[] = {
        {0, 0, 4, 250, 1, "keep"}, {1, -5, 4, 250, 1, "keep"}, {3, 0, 4, 250, 1, "keep"},
        {5, 0, 4, 250, 1, "keep"}, {2, 1000, 0, 250, 1, "keep"}, {2, 1000, 4, 0, 1, "keep"},
        {6, 1000, 4, 250, 1, "keep"}, {-1, 1000, 4, 250, 1, "keep"},
    };
    for (const auto& c : cases) {
        CTimeString t("keep");
        t.SetFormat(c.mode, c.unitsPerSec, c.beatsPerBar, c.unitsPerBeat);
        t.Format(c.position);
        EXPECT_EQ(t.Text(), "keep") << "mode " << c.mode;
    }
    CTimeString samples("x");
    samples.SetFormat(4, 0, 0, 0);
    samples.Format(5);
    EXPECT_EQ(samples.Text(), "5"); // raw units divide by nothing
}

TEST(TimeString, ParsesClockText) {
    struct Case {
        int mode;
        const char* text;
        int64_t position;
    } cases[] = {
        {0, "01:02:05:5", 3725500}, {0, "12", 0},           {1, "01:02:05:5", 0},
        {0, "1:2:3", 0},            {0, "5:0:0:0", 180000000}, {0, "00:00:01:", 1000},
        {0, "x:y:z:w", 0},          {0, "99999999999999999999999:00:00:000", INT64_MAX},
    };
    for (const auto& c : cases) {
        CTimeString t(c.text);
        t.SetFormat(c.mode, 1000, 4, 250);
        EXPECT_EQ(t.Parse(), c.position) << c.text;
    }
}

TEST(TimeString, StepsTheFieldUnderTheCaret) {
    struct Case {
        const char* text;
        int caret;
        int64_t delta;
        const char* result;
    } cases[] = {
        {"00:01:00:000", 4, -100, "00:00:00:000"}, {"00:01:00:000", 0, 1, "01:01:00:000"},
        {"00:01:00:000", 7, 5, "00:01:05:000"},    {"00:01:00:000", 10, 250, "00:01:00:250"},
        {"00:00:00:100", 11, -200, "00:00:00:000"},
    };
    for (const auto& c : cases) {
        CTimeString t(c.text);
        t.SetFormat(0, 1000, 4, 250);
        t.StepField(c.caret, c.delta);
        EXPECT_EQ(t.Text(), c.result) << c.text << " caret " << c.caret;
    }
    CTimeString other("00:01:00:000");
    other.SetFormat(1, 1000, 4, 250);
    other.StepField(4, 1);
    EXPECT_EQ(other.Text(), "00:01:00:000");
}

TEST(TimeString, TickCandidatesPerMode) {
    struct Case {
        int mode;
        int64_t base;
        std::vector<std::pair<int64_t, int64_t>> steps;
    } cases[] = {
        {0, 44100, {{-3, 1}, {-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {1, 6}, {2, 6}, {2, 36}}},
        {2, 367, {{-3, 1}, {-2, 1}, {-1, 1}, {0, 1}, {0, 4}, {0, 20}, {1, 4}, {1, 20}, {2, 4}, {2, 20}, {3, 4}}},
        {3, 44100, {{-2, 4}, {-1, 2}, {0, 1}, {1, 1}, {1, 6}, {2, 6}, {2, 36}}},
        {4, 1, {{0, 1}}},
        {5, 44100, {{-3, 1}, {-3, 2}, {-3, 5}, {-2, 1}, {-2, 2}, {-2, 5}, {-1, 1}, {-1, 2}, {-1, 5}, {0, 1}, {0, 2}, {0, 5}}},
    };
    for (const auto& c : cases) {
        CTimeString t;
        t.SetFormat(c.mode, 44100, 4, 367);
        std::vector<CTimeString::TickStep> steps;
        EXPECT_EQ(t.GetTickSteps(steps), c.base);
        ASSERT_EQ(steps.size(), c.steps.size()) << "mode " << c.mode;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].exponent, c.steps[i].first);
            EXPECT_EQ(steps[i].multiplier, c.steps[i].second);
        }
    }
    EXPECT_DOUBLE_EQ(CTimeString::StepValue(10000000, {-3, 1}), 10000.0);
    EXPECT_DOUBLE_EQ(CTimeString::StepValue(10000000, {2, 36}), 36000000000.0);
}

TEST(TimeString, PadRight) {
    std::string s = "5";
    CTimeString::PadRight(s, 3);
    EXPECT_EQ(s, "500");
    CTimeString::PadRight(s, 2);
    EXPECT_EQ(s, "500");
}

} // namespace
