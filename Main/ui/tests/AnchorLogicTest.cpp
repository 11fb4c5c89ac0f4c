// Anchoring: which edges follow the page's sides, hiding of squeezed controls, and anchored edges
// that touch the client edge.
#include "AnchorLogic.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

struct Case {
    const char* what;
    int flags;
    Rect control; // in a 200 x 100 client area
    int width, height;
    Rect expected;
    bool visible;
};

TEST(AnchorLogic, ControlsFollowTheirAnchoredEdges) {
    const Case cases[] = {
        {"left+right grows with the width", ANCHOR_LEFT | ANCHOR_RIGHT, {10, 10, 190, 30}, 300, 100,
         {10, 10, 290, 30}, true},
        {"right only keeps its width", ANCHOR_RIGHT, {150, 10, 190, 30}, 300, 100, {250, 10, 290, 30}, true},
        {"left+top stays put", ANCHOR_LEFT | ANCHOR_TOP, {10, 10, 50, 30}, 300, 200, {10, 10, 50, 30}, true},
        {"all four grows both ways", ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM, {10, 10, 190, 90},
         300, 200, {10, 10, 290, 190}, true},
        {"bottom only moves down", ANCHOR_LEFT | ANCHOR_BOTTOM, {10, 60, 50, 90}, 200, 150, {10, 110, 50, 140},
         true},
        {"squeezed past its left edge is hidden", ANCHOR_LEFT | ANCHOR_RIGHT, {100, 10, 190, 30}, 100, 100,
         {100, 10, 90, 30}, false},
        {"fixed control past the client edge is hidden", ANCHOR_LEFT | ANCHOR_TOP, {150, 10, 190, 30}, 180, 100,
         {150, 10, 190, 30}, false},
        {"right edge touching the client edge keeps following it", ANCHOR_LEFT | ANCHOR_RIGHT, {10, 10, 200, 30},
         320, 100, {10, 10, 320, 30}, true},
        {"bottom edge touching the client edge keeps following it", ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM,
         {10, 10, 50, 100}, 200, 160, {10, 10, 50, 160}, true},
    };
    for (const Case& c : cases) {
        CAnchorLogic logic;
        logic.AddAnchor(7, c.flags, c.control, Rect{0, 0, 200, 100});
        const auto placed = logic.Layout(c.width, c.height);
        ASSERT_EQ(placed.size(), 1u) << c.what;
        EXPECT_EQ(placed[0].id, 7) << c.what;
        EXPECT_EQ(placed[0].rect, c.expected) << c.what;
        EXPECT_EQ(placed[0].visible, c.visible) << c.what;
    }
}

TEST(AnchorLogic, ShrinkingHidesAndGrowingShowsAgain) {
    CAnchorLogic logic;
    logic.AddAnchor(1, ANCHOR_LEFT | ANCHOR_RIGHT, Rect{50, 0, 150, 20}, Rect{0, 0, 200, 100});
    EXPECT_FALSE(logic.Layout(90, 100)[0].visible);
    EXPECT_TRUE(logic.Layout(250, 100)[0].visible);
}

} // namespace
