// A multitrack view over a timeline of the registered engine, for the view and gesture tests:
// tracks of chosen types, clips of fixed-length sources (video ones accept transitions), and a
// sink that records the timeline's notifications.
#pragma once

#include "RavelinTestSupport.h"
#include "multitrack/GestureRouter.h"

#include <vector>

namespace controls::multitrack::test {

using namespace ravelin::test;

class TransitionSource : public FixedSource {
public:
    STDMETHODIMP SupportsTransitions(VARIANT_BOOL* s) override {
        *s = VARIANT_TRUE;
        return S_OK;
    }
};

class MultitrackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterServer();
        timeline = Make<ITimeline>(CLSID_Timeline);
        sink = core::MakeCom<RecordingSink>();
        timeline->AddNotifySink(sink.Get());
        view.SetTimeline(timeline.Get());
        view.SetClientSize(800, 700);
    }
    void TearDown() override {
        if (timeline)
            timeline->Clear();
    }
    ComPtr<ITimelineTrack> AddTrack(const GUID& type) {
        auto track = MakeTrack(type);
        timeline->AddTrack(-1, track.Get());
        return track;
    }
    ULONGLONG AddClip(ITimelineTrack* track, LONGLONG at, LONGLONG duration) {
        GUID type{};
        track->GetTrackType(&type);
        ComPtr<ITimelineSource> source;
        if (type == TRACKTYPE_VIDEO) {
            auto s = core::MakeCom<TransitionSource>();
            s->duration = duration;
            source = ComPtr<ITimelineSource>(s.Get());
        } else {
            source = Fixed(duration);
        }
        ULONGLONG h = 0;
        EXPECT_EQ(track->AddClip(at, source.Get(), &h), S_OK);
        return h;
    }
    std::vector<long> Ids() const {
        std::vector<long> ids;
        for (auto& r : sink->received)
            ids.push_back(r.first);
        return ids;
    }

    ComPtr<ITimeline> timeline;
    ComPtr<RecordingSink> sink;
    MultitrackView view;
};

} // namespace controls::multitrack::test
