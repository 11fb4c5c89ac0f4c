// The multitrack view's geometry without widgets: the time <-> pixel mapping, rows, zoom, the
// growing extent, cursor following, the scroll-bar arithmetic and the removal of the selection.
#include "MultitrackFixture.h"

namespace {

using namespace controls::multitrack;
using namespace controls::multitrack::test;

class MultitrackViewTest : public MultitrackFixture {
protected:
    void SetView(LONGLONG begin, LONGLONG end) {
        view.PutViewBegin(0);
        view.PutViewEnd(end);
        view.PutViewBegin(begin);
    }
};

TEST_F(MultitrackViewTest, TrackAreaLeavesTheScrollBarsOut) {
    EXPECT_EQ(view.TrackArea().right, 783);
    EXPECT_EQ(view.TrackArea().bottom, 683);
    view.SetClientSize(10, 10);
    EXPECT_EQ(view.TrackArea().right, 0);
}

TEST_F(MultitrackViewTest, TimeAndPixelMapping) {
    struct Case {
        LONGLONG begin, end, t, x, back;
    } cases[] = {
        {0, 150'000'000, 0, 0, 0},
        {0, 150'000'000, 150'000'000, 783, 150'000'000},
        {0, 150'000'000, 30'000'000, 156, 29'885'057},  // truncating both ways
        {0, 150'000'000, -1'000'000, -5, -957'854},
        {100, 101, 50'000'000, 0, 100},                   // a view shorter than 2 units maps to the left
    };
    for (const auto& c : cases) {
        view.SetExtent(1'000'000'000);
        SetView(c.begin, c.end);
        EXPECT_EQ(view.TimeToX(c.t), c.x) << c.t;
        EXPECT_EQ(view.XToTime(c.x), c.back) << c.x;
    }
    view.SetClientSize(18, 100); // a track area one pixel wide
    EXPECT_EQ(view.XToTime(500), view.View().begin);
}

TEST_F(MultitrackViewTest, Zoom) {
    view.SetExtent(300'000'000);
    SetView(1'000, 1'099);
    view.PutCursorPos(1'050);
    EXPECT_EQ(view.ZoomIn(), S_FALSE);
    EXPECT_EQ(view.View().GetLength(), 99);
    view.PutViewEnd(1'100);
    EXPECT_EQ(view.ZoomIn(), S_OK);
    EXPECT_EQ(view.View().begin, 1'025);
    EXPECT_EQ(view.View().end, 1'075);

    SetView(100'000'000, 200'000'000);
    EXPECT_EQ(view.ZoomOut(), S_OK);
    EXPECT_EQ(view.View().begin, 49'999'999);
    EXPECT_EQ(view.View().end, 250'000'001);
}

TEST_F(MultitrackViewTest, ExtentGrowsWithTheProjectAndNeverShrinks) {
    auto track = AddTrack(TRACKTYPE_AUDIO);
    const ULONGLONG h = AddClip(track.Get(), 0, 400'000'000);
    view.OnProjectChanged();
    EXPECT_EQ(view.Extent(), 440'000'009);
    track->RemoveClip(h);
    AddClip(track.Get(), 0, 100'000'000);
    view.OnProjectChanged();
    EXPECT_EQ(view.Extent(), 440'000'009);
    EXPECT_EQ(view.ProjectEnd(), 100'000'000);
}

TEST_F(MultitrackViewTest, CursorFollowing) {
    struct Case {
        LONGLONG from, cursor, begin, end;
    } cases[] = {
        {0, 200'000'000, 50'000'000, 200'000'000},           // beyond the end: the end meets it
        {100'000'000, 20'000'000, 20'000'000, 170'000'000},  // before the begin: the begin meets it
        {0, 100'000'000, 0, 150'000'000},                    // inside: no scroll
        {0, 400'000'000, 150'000'000, 300'000'000},          // beyond the extent: fitted
    };
    for (const auto& c : cases) {
        SetView(c.from, c.from + 150'000'000);
        view.PutCursorPos(c.cursor);
        EXPECT_EQ(view.Cursor(), c.cursor);
        EXPECT_EQ(view.View().begin, c.begin) << c.cursor;
        EXPECT_EQ(view.View().end, c.end) << c.cursor;
    }
}

TEST_F(MultitrackViewTest, HorizontalScrollCodes) {
    struct Case {
        int code;
        long long thumb;
        LONGLONG begin;
    } cases[] = {
        {SB_LINELEFT, 0, 100'000'000 - 1'250'000}, {SB_LINERIGHT, 0, 101'250'000},
        {SB_PAGELEFT, 0, 0},                        {SB_PAGERIGHT, 0, 200'000'000},
        {SB_LEFT, 0, 0},                            {SB_RIGHT, 0, 200'000'000},
        {SB_THUMBTRACK, 500, 50'000'000},           {SB_THUMBPOSITION, 1'900, 190'000'000},
        {SB_ENDSCROLL, 0, 100'000'000},
    };
    for (const auto& c : cases) {
        view.SetExtent(300'000'000);
        SetView(100'000'000, 200'000'000);
        int announced = 0;
        view.onViewChanged = [&](LONGLONG, LONGLONG) { ++announced; };
        view.HScroll(c.code, c.thumb);
        EXPECT_EQ(view.View().begin, c.begin) << c.code;
        EXPECT_EQ(view.View().GetLength(), 100'000'000) << c.code;
        EXPECT_EQ(announced, c.begin != 100'000'000 ? 1 : 0) << c.code;
        view.onViewChanged = nullptr;
    }
    const ScrollInfo info = view.HorizontalInfo();
    EXPECT_EQ(info.max, 3'000);
    EXPECT_EQ(info.page, 1'000);
    EXPECT_EQ(info.pos, 1'000);
}

TEST_F(MultitrackViewTest, VerticalScrollByWholeTracks) {
    for (int i = 0; i < 7; ++i)
        AddTrack(TRACKTYPE_AUDIO);
    struct Case {
        long from;
        int code;
        long long thumb;
        long want;
    } cases[] = {
        {4, SB_PAGEDOWN, 0, 6}, {4, SB_PAGEUP, 0, 0},    {0, SB_LINEUP, 0, 0}, {6, SB_LINEDOWN, 0, 6},
        {3, SB_BOTTOM, 0, 6},   {3, SB_TOP, 0, 0},       {0, SB_THUMBTRACK, 9, 6},
        {2, SB_ENDSCROLL, 0, 2},
    };
    for (const auto& c : cases) {
        view.VScroll(SB_THUMBPOSITION, c.from);
        sink->received.clear();
        view.VScroll(c.code, c.thumb);
        EXPECT_EQ(view.FirstVisibleTrack(), c.want) << c.code;
        EXPECT_EQ(Ids(), std::vector<long>{CORENOTIFY_TRACKS_SCROLLED}) << c.code;
    }
    view.VScroll(SB_THUMBPOSITION, 2);
    EXPECT_EQ(view.ScrollOffset(), 200);
    EXPECT_EQ(view.TrackTop(2), 0);
    EXPECT_EQ(view.TrackTop(0), -200);
    EXPECT_EQ(view.VerticalInfo().max, 6);
}

TEST_F(MultitrackViewTest, TrackAtY) {
    auto a = AddTrack(TRACKTYPE_VIDEO);
    auto b = AddTrack(TRACKTYPE_AUDIO);
    a->SetHeight(60);
    b->SetHeight(40);
    struct Case {
        int y;
        long track;
    } cases[] = {{-1, 0}, {0, 0}, {59, 0}, {60, 1}, {99, 1}, {100, 1}, {600, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(view.TrackAt(c.y), c.track) << c.y;
    view.SetTimeline(nullptr);
    EXPECT_EQ(view.TrackAt(70), 0);
    EXPECT_EQ(view.TrackCount(), 0);
}

TEST_F(MultitrackViewTest, DeleteRemovesTheSelectionAsOneChange) {
    auto track = AddTrack(TRACKTYPE_AUDIO);
    const ULONGLONG a = AddClip(track.Get(), 0, 10'000'000);
    const ULONGLONG b = AddClip(track.Get(), 20'000'000, 10'000'000);
    view.Selection() = {a};
    view.DeleteSelected();
    long count = 0;
    track->GetClipCount(&count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(view.Selection().empty());
    EXPECT_EQ(Ids(), (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));
    VARIANT_BOOL found = VARIANT_FALSE;
    track->IsClipInTrack(b, &found);
    EXPECT_NE(found, VARIANT_FALSE);
}

} // namespace
