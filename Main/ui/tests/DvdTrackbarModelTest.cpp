// The title properties dialog's trackbar arithmetic as tables.
#include "DvdTrackbarModel.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kSecond = 10'000'000;

TEST(DvdTrackbar, TicksAndPositions) {
    const struct {
        std::int64_t position, duration;
        int tick;
    } cases[] = {
        {0, 12 * kSecond, 0},          {6 * kSecond, 12 * kSecond, 500}, {12 * kSecond, 12 * kSecond, 1000},
        {13 * kSecond, 12 * kSecond, 1000}, {-5, 12 * kSecond, 0},       {5, 0, 1000},
        {3 * 3600 * kSecond, 4 * 3600 * kSecond, 750},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDvdTrackbarModel::TickOf(c.position, c.duration), c.tick) << c.position << "/" << c.duration;
    EXPECT_EQ(CDvdTrackbarModel::PositionOf(250, 12 * kSecond), 3 * kSecond);
    EXPECT_EQ(CDvdTrackbarModel::PositionOf(1000, 4 * 3600 * kSecond), 4 * 3600 * kSecond);
    EXPECT_EQ(CDvdTrackbarModel::PositionOf(1200, 10), 10);
    EXPECT_EQ(CDvdTrackbarModel::PositionOf(500, -3), 0);
}

TEST(DvdTrackbar, MarksMakeTheSelection) {
    using S = CDvdTrackbarModel::Selection;
    const struct {
        S before;
        bool start;
        int tick;
        S after;
    } cases[] = {
        {{0, 0}, true, 200, {200, 200}},   {{200, 200}, false, 800, {200, 800}},
        {{200, 800}, true, 900, {900, 900}}, {{200, 800}, false, 100, {100, 100}},
        {{300, 600}, true, 100, {100, 600}}, {{300, 600}, false, 700, {300, 700}},
    };
    for (const auto& c : cases) {
        const S got = c.start ? CDvdTrackbarModel::MarkStart(c.before, c.tick) : CDvdTrackbarModel::MarkStop(c.before, c.tick);
        EXPECT_EQ(got, c.after) << c.before.start << ".." << c.before.end << (c.start ? " start " : " stop ") << c.tick;
    }
    // Stop marked before start: both positions stay as marked, the selection spans low to high.
    EXPECT_EQ(CDvdTrackbarModel::InitialSelection(8 * kSecond, 2 * kSecond, 10 * kSecond), (S{200, 800}));
    EXPECT_EQ(CDvdTrackbarModel::InitialSelection(-1, 2 * kSecond, 10 * kSecond), (S{0, 0}));
    EXPECT_EQ(CDvdTrackbarModel::InitialSelection(3'000'000'000, 6'000'000'000, 0), (S{1000, 1000}));
}

} // namespace
