// Main view, status panel and skinned progress bar geometry.
#include "ProgressColumns.h"
#include "StatusPanelLayout.h"
#include "ViewLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ui::Rect;

TEST(ViewLayout, EightHundredPixelsWide) {
    const CViewLayout l = ComputeViewLayout(800, 600, 40, 72);
    EXPECT_EQ(l.mainArea, (Rect{0, 0, 800, 560}));
    EXPECT_EQ(l.sourceStrip, (Rect{8, 8, 360, 552}));
    EXPECT_EQ(l.sourcePageArea, (Rect{8, 80, 360, 552}));
    EXPECT_EQ(l.targetStrip, (Rect{440, 8, 792, 552}));
    EXPECT_EQ(l.targetPageArea, (Rect{440, 80, 792, 552}));
    EXPECT_EQ(l.transferButton, (Rect{360, 260, 440, 340}));
    EXPECT_EQ(l.statusPanel, (Rect{0, 560, 800, 600}));
    EXPECT_EQ(PageRect(l.sourcePageArea), (Rect{20, 92, 348, 540}));
}

TEST(ViewLayout, OddWidthsTruncate) {
    const CViewLayout l = ComputeViewLayout(801, 601, 40, 72);
    EXPECT_EQ(l.sourceStrip.right, 360);
    EXPECT_EQ(l.targetStrip.left, 440);
    EXPECT_EQ(l.transferButton.top, 260);
}

struct FillCase {
    float progress;
    int fillRight;
};

TEST(StatusPanelLayout, PartsAndFillAt800) {
    const Rect panel{0, 560, 800, 600};
    const FillCase cases[] = {
        {0.0f, 97}, {0.5f, 196}, {1.0f, 295}, {2.5f, 295}, {-1.0f, 97}, {std::nanf(""), 97},
    };
    for (const FillCase& c : cases) {
        const CStatusPanelLayout l = ComputeStatusPanelLayout(panel, c.progress);
        EXPECT_EQ(l.track, (Rect{97, 560, 295, 600}));
        EXPECT_EQ(l.fill, (Rect{97, 560, c.fillRight, 600})) << c.progress;
        EXPECT_EQ(l.cancel, (Rect{295, 568, 319, 592}));
        EXPECT_EQ(l.text, (Rect{325, 566, 784, 594}));
    }
}

struct ColumnCase {
    int width, low, high, pos, columns;
};

TEST(ProgressColumns, FilledColumnsFromTheInnerWidth) {
    const ColumnCase cases[] = {
        {231, 0, 100, 50, 114},  // measured on the inner 229 pixels, starting at column 0
        {231, 0, 100, 0, 0},
        {231, 0, 100, 100, 229},
        {231, 0, 100, 150, 231}, // past the end: never beyond the control
        {231, 0, 100, -20, 0},
        {231, 5, 5, 5, 0},       // empty range
        {231, 10, 0, 5, 0},      // reversed range
        {1, 0, 100, 50, 0},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(ProgressFillColumns(c.width, c.low, c.high, c.pos), c.columns)
            << c.width << " " << c.low << ".." << c.high << " @" << c.pos;
}

} // namespace
