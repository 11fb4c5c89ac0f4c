// The widget-free geometry of the ruler, scale, meter, knob and slider, and the value model's
// text, parsing, keys, wheel and edit rules.
#include "logic/KnobSliderGeometry.h"
#include "logic/MeterLayout.h"
#include "logic/RulerLayout.h"
#include "logic/ScaleLayout.h"
#include "logic/ValueModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(RulerLayout, StepChoice) {
    struct Case {
        RulerSettings s;
        int width;
        double step;
        int subdivisions;
    } cases[] = {
        // 0-10 s at 10,000,000 units per second over 700 px: one second every 70 px.
        {{0, 100000000, 10000000, 4, 367, 0}, 700, 10000000, 10},
        // A tiny range: even the first candidate (1 ms) spans 70 px.
        {{0, 10, 10000000, 4, 367, 0}, 700, 10000, 10},
        // Minutes with multiplier 6: six subdivisions.
        {{0, 44100 * 600, 44100, 4, 367, 0}, 700, 44100 * 60, 6},
        // Samples over hours: the single candidate, then tenfold steps.
        {{0, 44100LL * 3600 * 10, 44100, 4, 367, 4}, 700, 1e9, 10},
        // Bars and beats: 5 bars of 4 beats.
        {{0, 367 * 4 * 50, 44100, 4, 367, 2}, 700, 367 * 4 * 5, 10},
    };
    for (const auto& c : cases) {
        RulerStep st = ChooseRulerStep(c.s, c.width);
        EXPECT_DOUBLE_EQ(st.step, c.step) << "mode " << c.s.mode << " end " << c.s.end;
        EXPECT_EQ(st.subdivisions, c.subdivisions);
        EXPECT_GE(c.width * st.step / double(c.s.end - c.s.begin), 70);
    }
}

TEST(RulerLayout, NothingToDrawForEmptyRangesAndZeroUnits) {
    const RulerSettings cases[] = {
        {10, 10, 44100, 4, 367, 0}, {10, 5, 44100, 4, 367, 0}, {0, 100, 0, 4, 367, 0},
        {0, 100, -3, 4, 367, 1},   {0, 100, 44100, 0, 367, 2}, {0, 100, 44100, 4, 0, 2},
    };
    for (const auto& s : cases) {
        EXPECT_EQ(ChooseRulerStep(s, 700).step, 0);
        EXPECT_TRUE(RulerTicks(s, 0, 700).empty());
    }
}

TEST(RulerLayout, TheWidestRangeStaysBounded) {
    RulerSettings s{INT64_MIN, INT64_MAX, 1, 4, 367, 4};
    RulerStep st = ChooseRulerStep(s, 700);
    EXPECT_GE(700 * st.step / 1.8446744073709552e19, 70);
    auto ticks = RulerTicks(s, 0, 700);
    EXPECT_FALSE(ticks.empty());
    EXPECT_LE(ticks.size(), 12u);
}

TEST(RulerLayout, TicksEverySeventyPixels) {
    RulerSettings s{0, 100000000, 10000000, 4, 367, 0};
    auto ticks = RulerTicks(s, 0, 700);
    ASSERT_EQ(ticks.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ticks[i].x, 70 * i);
        EXPECT_TRUE(ticks[i].major);
        ASSERT_EQ(ticks[i].minor.size(), 9u);
        EXPECT_EQ(ticks[i].minor[0], 70 * i + 7);
    }
    EXPECT_EQ(ticks[1].label, "00:00:01:000");
    // A start between ticks: the first tick lies left of the range and is not drawn as a line.
    s.begin = 5000000;
    ticks = RulerTicks(s, 0, 700);
    ASSERT_FALSE(ticks.empty());
    EXPECT_LT(ticks[0].x, 0);
    EXPECT_FALSE(ticks[0].major);
}

TEST(ScaleLayout, Steps) {
    struct Case {
        long begin, end;
        bool horizontal;
        int length;
        int distance;
        long step;
        std::vector<std::string> labels;
    } cases[] = {
        {-60, 0, true, 77, 23, 20, {"-60", "-40", "-20", "0"}},
        {-100, 0, false, 200, 16, 10, {"-100", "-90", "-80", "-70", "-60", "-50", "-40", "-30", "-20", "-10", "0"}},
    };
    for (const auto& c : cases) {
        if (c.horizontal) {
            EXPECT_EQ(ScaleLabelDistance(c.begin, c.end), c.distance);
        }
        double p = c.length / double(c.end - c.begin);
        EXPECT_EQ(ScaleStep(p, c.distance), c.step);
        auto ticks = ScaleTicks(c.begin, c.end, c.horizontal, false, 0, 0, c.horizontal ? c.length : 30,
                                c.horizontal ? 30 : c.length);
        ASSERT_EQ(ticks.size(), c.labels.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i].label, c.labels[i]);
    }
    // The vertical scale: "-100" at the bottom, then every 20 pixels up to "0" at the top.
    auto ticks = ScaleTicks(-100, 0, false, false, 0, 0, 30, 200);
    EXPECT_EQ(ticks.front().pos, 200);
    EXPECT_EQ(ticks[1].pos, 180);
    EXPECT_EQ(ticks.back().pos, 0);
}

TEST(ScaleLayout, ClipWindowKeepsTheTicksInside) {
    // -100 ... 0 over 2000 pixels: a tick every 10 units, 200 pixels apart horizontally.
    for (bool horizontal : {true, false}) {
        auto all = ScaleTicks(-100000, 0, horizontal, false, 0, 0, horizontal ? 2000000 : 30, horizontal ? 30 : 2000000);
        auto some = ScaleTicks(-100000, 0, horizontal, false, 0, 0, horizontal ? 2000000 : 30, horizontal ? 30 : 2000000,
                               500000, 520000);
        std::vector<ScaleTick> expected;
        for (const auto& t : all)
            if (t.pos >= 500000 && t.pos <= 520000)
                expected.push_back(t);
        ASSERT_EQ(some.size(), expected.size()) << horizontal;
        ASSERT_FALSE(some.empty());
        for (std::size_t i = 0; i < some.size(); ++i) {
            EXPECT_EQ(some[i].pos, expected[i].pos);
            EXPECT_EQ(some[i].label, expected[i].label);
        }
    }
}

TEST(ScaleLayout, LogarithmicAndDegenerate) {
    auto ticks = ScaleTicks(5, 5000, true, true, 0, 0, 300, 20);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].label, "10");
    EXPECT_EQ(ticks[2].label, "1000");
    EXPECT_TRUE(ScaleTicks(0, 100, true, true, 0, 0, 300, 20).empty());
    EXPECT_TRUE(ScaleTicks(-5, 100, true, true, 0, 0, 300, 20).empty());
    EXPECT_TRUE(ScaleTicks(10, 0, true, false, 0, 0, 300, 20).empty());
    EXPECT_TRUE(ScaleTicks(0, 10, true, false, 0, 0, 0, 20).empty());
}

TEST(MeterLayout, Zones) {
    struct Case {
        long position;
        std::vector<std::pair<int, std::pair<long, long>>> bars; // zone, from value, to value
    } cases[] = {
        {-60, {}},
        {-30, {{0, {-60, -30}}}},
        {-10, {{0, {-60, -20}}, {1, {-20, -10}}}},
        {3, {{0, {-60, -20}}, {1, {-20, -6}}, {2, {-6, 0}}}},
    };
    for (bool horizontal : {true, false}) {
        for (const auto& c : cases) {
            MeterSettings s{c.position, -60, -20, -6, 0, horizontal};
            auto bars = MeterBars(s, 0, 0, 100, 100);
            ASSERT_EQ(bars.size(), c.bars.size()) << c.position;
            for (std::size_t i = 0; i < bars.size(); ++i) {
                EXPECT_EQ(bars[i].zone, c.bars[i].first);
                EXPECT_EQ(bars[i].start, MeterPixel(s, c.bars[i].second.first, 0, 0, 100, 100));
                EXPECT_EQ(bars[i].endPixel, MeterPixel(s, c.bars[i].second.second, 0, 0, 100, 100));
            }
        }
    }
    MeterSettings h{-30, -60, -20, -6, 0, true};
    EXPECT_EQ(MeterPixel(h, -60, 0, 0, 100, 12), 2);
    EXPECT_EQ(MeterPixel(h, -30, 0, 0, 100, 12), 50);
    MeterSettings flat{5, 7, 7, 7, 7, true};
    EXPECT_FALSE(MeterDrawable(flat));
    EXPECT_TRUE(MeterBars(flat, 0, 0, 100, 12).empty());
}

TEST(KnobGeometry, AngleToFraction) {
    struct Case {
        int dx, dy;
        float f;
    } cases[] = {
        {0, -20, 0.5f}, {-1, 20, 0.0f}, {0, 20, 1.0f}, {1, 20, 1.0f}, {-20, 0, 1.0f / 6}, {20, 0, 5.0f / 6},
    };
    for (const auto& c : cases) {
        auto f = KnobFractionAt(c.dx, c.dy);
        ASSERT_TRUE(f.has_value());
        EXPECT_NEAR(*f, c.f, 1e-3) << c.dx << "," << c.dy;
    }
    EXPECT_FALSE(KnobFractionAt(0, 0).has_value());
    ui::Point low = KnobPointerOffset(0, 10), up = KnobPointerOffset(0.5f, 10), high = KnobPointerOffset(1, 10);
    EXPECT_LT(low.x, 0);
    EXPECT_GT(low.y, 0);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, -10);
    EXPECT_GT(high.x, 0);
    EXPECT_GT(high.y, 0);
}

TEST(SliderGeometry, PixelAndValue) {
    SliderGeometry g;
    g.bounds = {0, 0, 300, 40};
    EXPECT_EQ(g.TrackLength(), 300 - 20 - 50 - 23 + 1);
    EXPECT_EQ(g.PixelOf(0), 20 + 11);
    EXPECT_EQ(g.PixelOf(1), 20 + 208 + 11);
    EXPECT_NEAR(g.FractionAt(g.PixelOf(0.5f), 0), 0.5f, 0.01f);
    SliderGeometry v;
    v.horizontal = false;
    v.thumbW = 35, v.thumbH = 23;
    v.bounds = {0, 0, 60, 200};
    EXPECT_EQ(v.TrackLength(), 200 - 22 - 24);
    EXPECT_EQ(v.PixelOf(1), 11);
    EXPECT_EQ(v.PixelOf(0), 11 + 154);
    EXPECT_NEAR(v.FractionAt(0, v.PixelOf(0.25f)), 0.25f, 0.01f);
}

TEST(ValueModel, TextAndParse) {
    struct Case {
        long min, max;
        short exponent;
        const char* unit;
        bool minInf;
        long position;
        const char* text;
    } cases[] = {
        {-41, 12, 0, "dB", true, -41, "-oo"}, {-41, 12, 0, "dB", true, -12, "-12 dB"},
        {-41, 12, 0, "dB", true, 12, "12 dB"}, {0, 200, -1, "", false, 125, "12.5"},
        {0, 200, -1, "", false, 0, "0"},       {0, 200, 2, "", false, 3, "300"},
    };
    for (const auto& c : cases) {
        ValueModel m;
        m.min = c.min, m.max = c.max, m.exponent = c.exponent, m.unitName = c.unit, m.minIsInfinity = c.minInf;
        EXPECT_EQ(m.Text(c.position, true), c.text);
        EXPECT_EQ(m.ParseText(m.Text(c.position, false)), c.position) << c.text;
    }
    ValueModel m;
    m.exponent = -1;
    EXPECT_EQ(m.ParseText("12.5"), 125);
    EXPECT_EQ(m.ParseText("abc"), 0);
    m.exponent = 2;
    EXPECT_EQ(m.ParseText("300"), 3);
}

TEST(ValueModel, UndefinedMappingsGiveFractionZero) {
    struct Case {
        long min, max;
        bool log;
    } cases[] = {{5, 5, false}, {0, 100, true}, {-10, 10, true}, {10, -10, true}, {5, 5, true}};
    for (const auto& c : cases) {
        ValueModel m;
        m.min = c.min, m.max = c.max, m.logarithmic = c.log;
        EXPECT_EQ(m.Fraction(7), 0.0f);
        EXPECT_EQ(m.PositionFor(0.5f), c.min);
    }
    ValueModel log;
    log.min = 1, log.max = 100, log.logarithmic = true;
    EXPECT_NEAR(log.Fraction(10), 0.5f, 1e-6);
    EXPECT_EQ(log.PositionFor(1.0f), 100);
}

TEST(ValueModel, SliderRulerTicks) {
    struct Case {
        long min, max;
        int ticks;
        std::vector<long> major, minor;
    } cases[] = {
        {-100, 0, 10, {-100, 0}, {-90, -80, -70, -60, -50, -40, -30, -20, -10}},
        {-50, 50, 4, {-50, 50, 0}, {-25, 0, 25}},
        {0, 7, 3, {0, 7}, {2, 4}},
        {0, 100, 0, {0, 100}, {}},
    };
    for (const auto& c : cases) {
        ValueModel m;
        m.min = c.min, m.max = c.max;
        RulerTickValues t = SliderRulerTicks(m, c.ticks);
        EXPECT_EQ(t.major, c.major);
        EXPECT_EQ(t.minor, c.minor);
    }
}

struct Recorder : ValueInput::Sink {
    std::vector<long> events;
    std::string edit;
    bool open = false;
    void PositionChanged(long p) override { events.push_back(p); }
    void Redraw() override {}
    void OpenEdit(const std::string& t) override { edit = t, open = true; }
    std::string EditText() override { return edit; }
    void CloseEdit() override { open = false; }
};

TEST(ValueInput, KeysWheelAndEdit) {
    ValueModel m;
    Recorder r;
    ValueInput in(m, r);
    m.position = 95;
    EXPECT_TRUE(in.Key(ControlKey::PageUp));
    EXPECT_EQ(r.events, (std::vector<long>{100}));
    r.events.clear();
    in.Wheel(60);
    in.Wheel(-240);
    EXPECT_EQ(r.events, (std::vector<long>{100, 98}));
    r.events.clear();
    EXPECT_FALSE(in.Key(ControlKey::Home));
    EXPECT_TRUE(in.Key(ControlKey::Space));
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.edit, "98");
    EXPECT_EQ(r.events, (std::vector<long>{98}));
    r.events.clear();
    r.edit = "1000";
    EXPECT_TRUE(in.Key(ControlKey::Enter));
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.events, (std::vector<long>{1000, 100}));
    r.events.clear();
    in.DragTo(100);
    in.DragTo(40);
    EXPECT_EQ(r.events, (std::vector<long>{40}));
}

} // namespace
