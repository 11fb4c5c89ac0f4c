// The gesture handlers through the view's mouse delegation: transition requests, moves across
// tracks, trims with their clamps, selection by plain, Shift and Ctrl clicks, the 32-pixel band
// between the handlers, and gestures whose button-up never arrives. Track area 783 x 683 over
// 15 s, rows of 100 pixels.
#include "MultitrackFixture.h"

namespace {

using namespace controls::multitrack;
using namespace controls::multitrack::test;
using Span = std::pair<LONGLONG, LONGLONG>;

class MultitrackGestureTest : public MultitrackFixture {
protected:
    void SetUp() override {
        MultitrackFixture::SetUp();
        video = AddTrack(TRACKTYPE_VIDEO);
        audio = AddTrack(TRACKTYPE_AUDIO);
        a = AddClip(video.Get(), 0, 40'000'000);
        b = AddClip(video.Get(), 30'000'000, 40'000'000);
        c = AddClip(audio.Get(), 0, 30'000'000);
        router.Reset();
        sink->received.clear();
    }
    void Drag(Point from, Point to, unsigned keys = 0) {
        router.MouseDown(from, keys);
        router.MouseMove(to, keys);
        router.MouseUp(to, keys);
    }
    Span Bounds(ITimelineTrack* t, ULONGLONG h) {
        LONGLONG b0 = 0, b1 = 0;
        t->GetClipBounds(h, &b0, &b1);
        return {b0, b1};
    }
    Span Crop(ITimelineTrack* t, ULONGLONG h) {
        LONGLONG c0 = 0, c1 = 0;
        t->GetClipCrop(h, &c0, &c1);
        return {c0, c1};
    }

    GestureRouter router{view};
    ComPtr<ITimelineTrack> video, audio;
    ULONGLONG a = 0, b = 0, c = 0;
};

TEST_F(MultitrackGestureTest, ClickAfterTheNextClipsStartRequestsATransition) {
    router.MouseDown({165, 10}, 0); // B starts at x 156; A reaches 208
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0].first, CORENOTIFY_TRANSITION_REQUEST);
    ComPtr<ITimelineSource> sourceA;
    video->GetClipSource(a, sourceA.GetAddressOf());
    EXPECT_EQ(sink->received[0].second, static_cast<IUnknown*>(sourceA.Get()));
    EXPECT_FALSE(router.InGesture());
    EXPECT_TRUE(view.Selection().empty());
    EXPECT_EQ(Bounds(video.Get(), b), Span(30'000'000, 70'000'000));
    EXPECT_EQ(router.CursorAt({165, 10}), Qt::ArrowCursor);
    // Below the band, or on the audio track (no transitions), the click selects.
    EXPECT_EQ(router.CursorAt({165, 40}), Qt::SizeAllCursor);
}

TEST_F(MultitrackGestureTest, VideoClipMovesInTimeOnlyOntoAnAudioRow) {
    router.MouseDown({250, 50}, 0); // inside B, grabbed 94 pixels from its left edge
    EXPECT_EQ(Ids(), std::vector<long>{CORENOTIFY_STORE_UNDO});
    router.MouseMove({300, 150}, 0);
    router.MouseUp({300, 150}, 0);
    EXPECT_EQ(Ids(), (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));
    const LONGLONG begin = view.XToTime(300 - 94);
    EXPECT_EQ(Bounds(video.Get(), b), Span(begin, begin + 40'000'000));
    long track = -1;
    timeline->FindClip(b, &track);
    EXPECT_EQ(track, 0);
    EXPECT_EQ(view.Cursor(), view.XToTime(250));
    EXPECT_EQ(view.SelectedTrack(), 0);
    EXPECT_EQ(view.Selection(), std::vector<ULONGLONG>{b});
}

TEST_F(MultitrackGestureTest, TrimByTheLeftEdgeIsOneChange) {
    Drag({0, 150}, {78, 150});
    EXPECT_EQ(Bounds(audio.Get(), c), Span(14'942'528, 30'000'000));
    EXPECT_EQ(Crop(audio.Get(), c), Span(14'942'528, 30'000'000));
    EXPECT_EQ(Ids(), (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));
}

TEST_F(MultitrackGestureTest, TheBandBetweenCropAndClipHandler) {
    // A's right edge is at x 208; B's left edge at 156.
    struct Case {
        Point p;
        GUID kind;
    } cases[] = {
        {{206, 32}, CCropHandler::kKind}, {{206, 31}, CClipHandler::kKind},
        {{156, 99}, CCropHandler::kKind}, {{100, 60}, CClipHandler::kKind},
    };
    for (const auto& k : cases) {
        sink->received.clear();
        router.MouseDown(k.p, 0);
        ASSERT_TRUE(router.InGesture()) << k.p.x << "," << k.p.y;
        router.MouseUp(k.p, 0);
        const bool crop = k.kind == CCropHandler::kKind;
        EXPECT_EQ(router.CursorAt(k.p), crop ? Qt::SizeHorCursor : Qt::SizeAllCursor) << k.p.y;
        // Only the clip handler selects and moves the cursor.
        EXPECT_EQ(view.Cursor() == view.XToTime(k.p.x), !crop) << k.p.y;
        view.Selection().clear();
        view.SetCursorDirect(-1);
    }
}

TEST_F(MultitrackGestureTest, SelectionByClicks) {
    struct Case {
        std::vector<ULONGLONG> before;
        Point p;
        unsigned keys;
        std::vector<ULONGLONG> after;
    };
    const Point onA{100, 60};
    const Case cases[] = {
        {{}, onA, 0, {a}},
        {{b}, onA, 0, {a}},                        // plain click on an unselected clip
        {{b}, onA, kKeyShift, {b, a}},             // Shift adds
        {{b}, onA, kKeyControl, {b, a}},           // Ctrl adds
        {{a, b}, onA, 0, {a, b}},                  // plain click on a selected clip keeps all
        {{a, b}, onA, kKeyControl, {b}},           // Ctrl click without movement removes
        {{a, b}, onA, kKeyShift, {a, b}},
        {{a, b}, {700, 300}, 0, {}},               // on no clip: emptied
    };
    for (const auto& k : cases) {
        view.Selection() = k.before;
        router.MouseDown(k.p, k.keys);
        router.MouseUp(k.p, k.keys);
        EXPECT_EQ(view.Selection(), k.after) << k.p.x << " keys " << k.keys;
    }
}

TEST_F(MultitrackGestureTest, TrimsAreClamped) {
    // A clip of a 10 s source at 1 s using [2 s, 6 s).
    auto track = AddTrack(TRACKTYPE_AUDIO);
    const ULONGLONG h = AddClip(track.Get(), 10'000'000, 100'000'000);
    track->SetClipBounds(h, 10'000'000, 50'000'000);
    track->SetClipCrop(h, 20'000'000, 60'000'000);
    router.Reset();
    const int left = static_cast<int>(view.TimeToX(10'000'000));
    const int right = static_cast<int>(view.TimeToX(50'000'000));
    struct Case {
        int from, to;
        Span bounds, crop;
    } cases[] = {
        {left, -200, {0, 50'000'000}, {10'000'000, 60'000'000}},            // not before time 0
        {right, 780, {10'000'000, 90'000'000}, {20'000'000, 100'000'000}},  // not beyond the source
        {right, 0, {10'000'000, 10'000'000}, {20'000'000, 20'000'000}},     // down to zero length
        {left, 700, {50'000'000, 50'000'000}, {60'000'000, 60'000'000}},
    };
    for (const auto& k : cases) {
        track->SetClipBounds(h, 10'000'000, 50'000'000);
        track->SetClipCrop(h, 20'000'000, 60'000'000);
        Drag({k.from, 250}, {k.to, 250});
        EXPECT_EQ(Bounds(track.Get(), h), k.bounds) << k.from << "->" << k.to;
        EXPECT_EQ(Crop(track.Get(), h), k.crop) << k.from << "->" << k.to;
    }
    // The audio clip's crop begins at 0: its left edge does not extend leftwards.
    Drag({0, 150}, {-50, 150});
    EXPECT_EQ(Bounds(audio.Get(), c), Span(0, 30'000'000));
}

TEST_F(MultitrackGestureTest, AnAbandonedGestureIsCommitted) {
    router.MouseDown({250, 50}, 0);
    router.MouseMove({260, 50}, 0);
    router.Abandon();
    EXPECT_FALSE(router.InGesture());
    EXPECT_EQ(Ids(), (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));
    // The next gesture opens its own change.
    sink->received.clear();
    Drag({0, 150}, {10, 150});
    EXPECT_EQ(Ids(), (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));
}

TEST_F(MultitrackGestureTest, NoTimelineNoHandlers) {
    view.SetTimeline(nullptr);
    router.Reset();
    router.MouseDown({100, 60}, 0);
    EXPECT_FALSE(router.InGesture());
    EXPECT_EQ(router.CursorAt({100, 60}), Qt::ArrowCursor);
}

} // namespace
