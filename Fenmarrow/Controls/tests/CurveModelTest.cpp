// The curve editor's state without widgets, on a 200 x 200 control (plot 1..199, radius 7): the
// mapping, adding by click, flags while moving, deleting by right click and keys, the count
// limits with the indices they leave, the rubber band and the static mode.
#include "curve/CurveModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace controls::curve;

class Recorder : public CurveEvents {
public:
    std::vector<std::string> log;
    void PointMoved(short i, float x, float y) override { Add("moved", i, x, y); }
    void PointDeleted(short i) override { log.push_back("deleted " + std::to_string(i)); }
    void PointAdded(short i, float x, float y) override { Add("added", i, x, y); }
    void FocusChanged(short i) override { log.push_back("focus " + std::to_string(i)); }

private:
    void Add(const char* what, short i, float x, float y) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %d %g %g", what, i, x, y);
        log.push_back(line);
    }
};

class CurveModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        curve.events = &events;
        curve.SetBounds(200, 200);
    }
    CurveModel curve;
    Recorder events;
};

TEST_F(CurveModelTest, Mapping) {
    struct Case {
        float x, y;
        int px, py;
    } cases[] = {{0, 0, 8, 192}, {1, 1, 192, 8}, {0.5f, 0.5f, 100, 100}, {0.25f, 0.75f, 54, 54}};
    for (const auto& c : cases) {
        const ui::Point p = curve.ToPixel({c.x, c.y, 0});
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
        EXPECT_EQ(curve.FromPixel(c.px, c.py), (CurvePoint{c.x, c.y, kBetweenNeighbours}));
    }
    EXPECT_EQ(curve.FromPixel(-50, 500), (CurvePoint{0, 0, kBetweenNeighbours})); // limited to the square
    curve.keepInFrame = false;
    EXPECT_EQ(curve.ToPixel({1, 0, 0}).x, 199);
    curve.SetBounds(10, 10); // a plot narrower than two radii maps to 0
    curve.keepInFrame = true;
    EXPECT_EQ(curve.FromPixel(5, 5), (CurvePoint{0, 0, kBetweenNeighbours}));
}

TEST_F(CurveModelTest, ClickInEmptySpaceAddsAndDrags) {
    EXPECT_TRUE(curve.LeftDown(100, 100, false));
    EXPECT_EQ(events.log, (std::vector<std::string>{"added 1 0.5 0.5", "focus 1"}));
    EXPECT_EQ(curve.Dragged(), 1);
    EXPECT_EQ(curve.Active(), 1);
    events.log.clear();
    curve.Move(192, 8); // past the right neighbour: stops at its x
    EXPECT_EQ(events.log, (std::vector<std::string>{"moved 1 1 1"}));
    curve.LeftUp();
    EXPECT_EQ(curve.Dragged(), -1);
}

TEST_F(CurveModelTest, RightClickAndDelete) {
    EXPECT_FALSE(curve.RightDown(8, 192)); // an end point: x fixed
    curve.AddPoint(0.5f, 0.5f, kBetweenNeighbours);
    EXPECT_FALSE(curve.RightDown(8, 192));
    EXPECT_TRUE(curve.RightDown(100, 100));
    EXPECT_EQ(events.log, (std::vector<std::string>{"deleted 2"}));
    events.log.clear();
    // Delete removes the active end point while more than MinPointCount remain.
    curve.KeyDown(CurveKey::Right, false, false); // active 1
    EXPECT_TRUE(curve.KeyDown(CurveKey::Delete, false, false));
    // The deletion moves the focus, and so does the key's own wrap.
    EXPECT_EQ(events.log, (std::vector<std::string>{"focus 1", "deleted 1", "focus 0", "focus 0"}));
    events.log.clear();
    curve.KeyDown(CurveKey::Delete, false, false); // one left: kept
    EXPECT_EQ(curve.points.size(), 1u);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(CurveModelTest, Keys) {
    struct Case {
        int active;
        CurveKey key;
        bool mod, ctrl;
        int wantActive;
        CurvePoint wantPoint;
    } cases[] = {
        {0, CurveKey::Left, false, false, 1, {0, 0, kFixedX}},             // wraps to the last
        {1, CurveKey::Right, false, false, 0, {1, 0, kFixedX}},            // wraps to the first
        {0, CurveKey::Up, false, true, 0, {0, 10.f / 184, kFixedX}},       // 10 pixels with Ctrl
        {1, CurveKey::Right, true, false, 1, {1, 0, kFixedX}},             // x fixed
    };
    for (const auto& c : cases) {
        curve.points = {{0, 0, kFixedX}, {1, 0, kFixedX}};
        curve.KeyDown(CurveKey::Other, false, false);
        while (curve.Active() != c.active)
            curve.KeyDown(CurveKey::Right, false, false);
        curve.KeyDown(c.key, c.mod, c.ctrl);
        EXPECT_EQ(curve.Active(), c.wantActive);
        EXPECT_FLOAT_EQ(curve.points[c.active].y, c.wantPoint.y);
        EXPECT_FLOAT_EQ(curve.points[c.active].x, c.wantPoint.x);
    }
    // Insert adds a point one radius right of the active one.
    curve.points = {{0, 0, kFixedX}, {1, 0, kFixedX}};
    while (curve.Active() != 0)
        curve.KeyDown(CurveKey::Right, false, false);
    events.log.clear();
    curve.KeyDown(CurveKey::Insert, false, false);
    ASSERT_EQ(curve.points.size(), 3u);
    EXPECT_FLOAT_EQ(curve.points[1].x, 7.f / 184);
    EXPECT_EQ(events.log.front().rfind("added 1", 0), 0u);
}

TEST_F(CurveModelTest, CountLimitsKeepIndicesInside) {
    curve.SetMinCount(4);
    EXPECT_EQ(events.log, (std::vector<std::string>{"added 0 0 0", "focus 0", "added 0 0 0", "focus 0"}));
    EXPECT_EQ(curve.points.size(), 4u);
    events.log.clear();
    curve.KeyDown(CurveKey::Left, false, false); // active 3
    EXPECT_EQ(curve.Active(), 3);
    curve.SetMaxCount(1);
    EXPECT_EQ(curve.points.size(), 1u);
    EXPECT_EQ(curve.Active(), 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"focus 3"}));
    curve.Reset();
    EXPECT_EQ(curve.Active(), -1);
    EXPECT_FALSE(curve.KeyDown(CurveKey::Delete, false, false)); // no points: nothing
    EXPECT_FALSE(curve.KeyDown(CurveKey::Left, false, false));
    curve.SetMinCount(0);
    EXPECT_EQ(curve.MinCount(), 1);
}

TEST_F(CurveModelTest, MissingPointsOfAMinimumCountAreAddedInPlace) {
    // Unsorted, the points a minimum count adds go to the end, one index after the other.
    curve.autoSort = false;
    curve.SetMinCount(4);
    EXPECT_EQ(events.log, (std::vector<std::string>{"added 2 0 0", "focus 2", "added 3 0 0", "focus 3"}));
    EXPECT_EQ(curve.Active(), 3);
    // A stream may ask for the largest count: every point arrives, sorted before the end point.
    CurveModel big;
    big.SetMinCount(32767);
    ASSERT_EQ(big.points.size(), 32767u);
    EXPECT_EQ(big.points.back().x, 1.f);
    EXPECT_EQ(big.Active(), 0);
}

TEST_F(CurveModelTest, RubberBandSelectsAndDragsTogether) {
    curve.points = {{0, 0, kFixedX}, {0.25f, 0.5f, kBetweenNeighbours}, {0.5f, 0.5f, kBetweenNeighbours}, {1, 0, kFixedX}};
    curve.LeftDown(40, 80, true); // Shift: a band, not a point
    EXPECT_TRUE(curve.BandActive());
    curve.Move(110, 120);
    EXPECT_EQ(curve.Selection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(curve.Active(), 1);
    EXPECT_TRUE(curve.LeftUp());
    events.log.clear();
    curve.LeftDown(54, 100, false); // on point 1, which is selected: selection kept
    curve.Move(54, 90);
    EXPECT_EQ(events.log, (std::vector<std::string>{"focus 1", "moved 1 0.25 0.554348", "moved 2 0.5 0.554348"}));
}

TEST_F(CurveModelTest, StaticMode) {
    curve.isStatic = true;
    EXPECT_FALSE(curve.LeftDown(100, 100, false));
    EXPECT_EQ(curve.points.size(), 2u);
    curve.KeyDown(CurveKey::Up, false, false);
    EXPECT_EQ(curve.points[0].y, 0.f);
    curve.KeyDown(CurveKey::Right, false, false);
    EXPECT_EQ(curve.Active(), 1); // the active point still changes
    EXPECT_FALSE(curve.HandAt(8, 192));
}

} // namespace
