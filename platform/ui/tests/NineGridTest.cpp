// Nine-grid skins: the grid's corners and the collapsed middle column and row of small targets.
#include "ui/NineGrid.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

TEST(NineGrid, RectanglesRunColumnByColumn) {
    const auto g = ui::MakeNineGrid(20, 343, 40);
    const Rect expected[9] = {
        {0, 0, 20, 20},    {0, 20, 20, 20},    {0, 20, 20, 40},
        {20, 0, 323, 20},  {20, 20, 323, 20},  {20, 20, 323, 40},
        {323, 0, 343, 20}, {323, 20, 343, 20}, {323, 20, 343, 40},
    };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(g[i], expected[i]) << "piece " << i;
}

TEST(NineGrid, WideTargetKeepsCornersAndStretchesTheMiddle) {
    const auto p = ui::MakeSkinPieces(24, 139, 72, 300, 100);
    EXPECT_EQ(p[0].source, (Rect{0, 0, 24, 24}));
    EXPECT_EQ(p[0].dest, (Rect{0, 0, 24, 24}));
    EXPECT_EQ(p[8].source, (Rect{115, 48, 139, 72}));
    EXPECT_EQ(p[8].dest, (Rect{276, 76, 300, 100}));
    EXPECT_EQ(p[4].source, (Rect{24, 24, 115, 48}));
    EXPECT_EQ(p[4].dest, (Rect{24, 24, 276, 76}));
}

TEST(NineGrid, NarrowTargetHasNoMiddleColumn) {
    // Corner 24 onto 40 pixels: left half from source columns 0-19, right half from 20-39.
    const auto p = ui::MakeSkinPieces(24, 139, 72, 40, 72);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(p[row].source.left, 0);
        EXPECT_EQ(p[row].source.right, 20);
        EXPECT_EQ(p[row].dest.right, 20);
        EXPECT_TRUE(p[3 + row].dest.IsEmpty());
        EXPECT_EQ(p[6 + row].source.left, 20);
        EXPECT_EQ(p[6 + row].source.right, 40);
        EXPECT_EQ(p[6 + row].dest.left, 20);
        EXPECT_EQ(p[6 + row].dest.right, 40);
    }
}

TEST(NineGrid, LowTargetHasNoMiddleRow) {
    // Corner 20 onto 30 pixels high: top half from source rows 0-14, bottom half from 15-29.
    const auto p = ui::MakeSkinPieces(20, 343, 40, 343, 30);
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(p[col * 3].source.top, 0);
        EXPECT_EQ(p[col * 3].source.bottom, 15);
        EXPECT_TRUE(p[col * 3 + 1].dest.IsEmpty());
        EXPECT_EQ(p[col * 3 + 2].source.top, 15);
        EXPECT_EQ(p[col * 3 + 2].source.bottom, 30);
        EXPECT_EQ(p[col * 3 + 2].dest.bottom, 30);
    }
    // The columns are untouched.
    EXPECT_EQ(p[8].source.left, 323);
}

TEST(Rect, PointTestExcludesRightAndBottomEdges) {
    const Rect r{10, 10, 20, 20};
    EXPECT_TRUE(r.Contains({10, 10}));
    EXPECT_TRUE(r.Contains({19, 19}));
    EXPECT_FALSE(r.Contains({20, 15}));
    EXPECT_FALSE(r.Contains({15, 20}));
    EXPECT_FALSE(Rect{}.Contains({0, 0}));
}

} // namespace
