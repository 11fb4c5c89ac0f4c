// The device tab strip: carousel order, arrows, clicks, hover and the selection after a rebuild.
#include "TabStripModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::Point;
using ui::Rect;

GUID Id(int n) {
    GUID g{};
    g.Data1 = static_cast<DWORD>(n);
    return g;
}

std::string Order(const CTabStripModel& m) {
    std::string s;
    for (int i : m.DrawOrder())
        s += m.Tabs()[static_cast<std::size_t>(i)].name;
    return s;
}

// Tabs of width 40 named A, B, C, ...
CTabStripModel Strip(int count, int selected) {
    CTabStripModel m;
    for (int i = 0; i < count; ++i)
        m.AddTab(std::string(1, static_cast<char>('A' + i)), Id(i + 1), 40);
    m.SelectById(Id(selected + 1));
    return m;
}

const Rect kPage{0, 80, 0, 400};

Rect StripOfWidth(int w) { return {0, 8, w, 400}; }

struct CarouselCase {
    int count;
    int selected;
    int stripWidth;
    const char* order;
};

TEST(TabStrip, CarouselShowsPredecessorsOnTheLeft) {
    // Box = 88 wide, centred; a side tab is 56 wide; the arrows' limit is 48 from each end.
    const CarouselCase cases[] = {
        {3, 1, 420, "CAB"},   // room for two on the left: C and A, nothing on the right
        {3, 1, 320, "ABC"},   // room for one on the left: A, then C on the right
        {1, 0, 400, "A"},     // alone, in the middle
        {5, 0, 352, "EAB"},   // wraps back from the head to the tail; C and D do not fit
        {5, 0, 410, "DEABC"}, // two predecessors, two successors
    };
    for (const CarouselCase& c : cases) {
        CTabStripModel m = Strip(c.count, c.selected);
        m.Layout(StripOfWidth(c.stripWidth), kPage);
        EXPECT_EQ(Order(m), c.order) << c.count << " tabs, selected " << c.selected << ", width "
                                     << c.stripWidth;
    }
}

TEST(TabStrip, SelectedBoxIsCentredAndJoinsThePageFrame) {
    CTabStripModel m = Strip(3, 1);
    m.Layout(StripOfWidth(400), kPage);
    EXPECT_EQ(m.SelectedBox(), (Rect{156, 8, 244, 85}));
    EXPECT_EQ(m.Tabs()[1].rect.left, 156);
}

TEST(TabStrip, ArrowsStepAndWrap) {
    CTabStripModel m = Strip(3, 2);
    m.Layout(StripOfWidth(400), kPage);
    ASSERT_TRUE(m.ArrowsShown());
    EXPECT_EQ(m.LeftArrow().rect, (Rect{0, 8, 48, 85}));
    EXPECT_EQ(m.RightArrow().rect, (Rect{352, 8, 400, 85}));
    m.OnLButtonDown({380, 20});
    EXPECT_EQ(m.GetSelectedIndex(), 0);
    m.OnLButtonDown({10, 20});
    EXPECT_EQ(m.GetSelectedIndex(), 2);
}

TEST(TabStrip, OneTabHasNoArrowsAndIgnoresTheirPlaces) {
    CTabStripModel m = Strip(1, 0);
    m.Layout(StripOfWidth(400), kPage);
    EXPECT_FALSE(m.ArrowsShown());
    EXPECT_TRUE(m.LeftArrow().rect.IsEmpty());
    m.OnLButtonDown({10, 20});
    m.OnLButtonDown({390, 20});
    EXPECT_EQ(m.GetSelectedIndex(), 0);
}

TEST(TabStrip, TabsThatDoNotFitCannotBeClicked) {
    CTabStripModel m = Strip(8, 0);
    m.Layout(StripOfWidth(300), kPage);
    int drawn = 0;
    for (const CTabEntry& t : m.Tabs())
        drawn += t.rect.IsEmpty() ? 0 : 1;
    EXPECT_LT(drawn, 8);
    EXPECT_EQ(static_cast<std::size_t>(drawn), m.DrawOrder().size());
    // A click on a visible neighbour selects it.
    const int neighbour = m.DrawOrder().front();
    const Rect r = m.Tabs()[static_cast<std::size_t>(neighbour)].rect;
    m.OnLButtonDown({r.left + 1, r.top + 1});
    EXPECT_EQ(m.GetSelectedIndex(), neighbour);
}

TEST(TabStrip, SelectedTabNeverShowsTheHover) {
    CTabStripModel m = Strip(3, 1);
    m.Layout(StripOfWidth(320), kPage);
    const Rect sel = m.Tabs()[1].rect;
    const Rect other = m.Tabs()[0].rect;
    EXPECT_TRUE(m.OnMouseMove({sel.left + 1, sel.top + 1}));
    m.Layout(StripOfWidth(320), kPage);
    EXPECT_FALSE(m.Tabs()[1].hot);
    m.OnMouseMove({other.left + 1, other.top + 1});
    EXPECT_TRUE(m.Tabs()[0].hot);
    m.OnMouseMove({300, 300}); // below the tab row
    EXPECT_FALSE(m.Tabs()[0].hot);
}

TEST(TabStrip, SelectionByIdAndRebuild) {
    CTabStripModel m = Strip(4, 3);
    EXPECT_EQ(m.GetSelectedId(), Id(4));
    m.SelectById(Id(99));
    EXPECT_EQ(m.GetSelectedIndex(), 3);
    // The wizard hid two devices: the position is kept when it still exists, else clamped.
    m.RemoveAllTabs();
    EXPECT_EQ(m.GetSelectedId(), GUID_NULL);
    m.AddTab("A", Id(1), 40);
    m.AddTab("B", Id(2), 40);
    m.ClampSelection();
    EXPECT_EQ(m.GetSelectedId(), Id(2));
    m.RemoveAllTabs();
    m.ClampSelection();
    EXPECT_FALSE(m.HasSelection());
    m.OnLButtonDown({10, 20}); // no tabs: arrows change nothing
    EXPECT_EQ(m.GetSelectedIndex(), 0);
}

} // namespace
