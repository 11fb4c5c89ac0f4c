// The timeline: track order, sinks, the change protocol with what each step sends, rollback and
// copies of a full project.
#include "RavelinTestSupport.h"

#include <cstring>

namespace {

using namespace ravelin::test;

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterServer();
        timeline = Make<ITimeline>(CLSID_Timeline);
    }
    void TearDown() override {
        if (timeline)
            timeline->Clear(); // ends the timeline/track reference cycle
    }
    ComPtr<ITimeline> timeline;
};

std::vector<long> Heights(ITimeline* t) {
    std::vector<long> out;
    long n = 0;
    t->GetTrackCount(&n);
    for (long i = 0; i < n; ++i) {
        ComPtr<ITimelineTrack> track;
        t->GetTrack(i, track.GetAddressOf());
        long h = 0;
        track->GetHeight(&h);
        out.push_back(h);
    }
    return out;
}

ComPtr<ITimelineTrack> TrackOfHeight(long h) {
    auto t = MakeTrack(TRACKTYPE_AUDIO);
    t->SetHeight(h);
    return t;
}

TEST_F(TimelineTest, AddTrackIndexes) {
    struct Case {
        long index;
        std::vector<long> want;
    };
    // Starting from tracks 1, 2, 3 each time.
    const Case cases[] = {
        {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {2, {1, 2, 9, 3}},
        {3, {1, 2, 3, 9}}, {7, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        timeline->Clear();
        for (long h : {1, 2, 3})
            timeline->AddTrack(-1, TrackOfHeight(h).Get());
        ASSERT_EQ(timeline->AddTrack(c.index, TrackOfHeight(9).Get()), S_OK);
        EXPECT_EQ(Heights(timeline.Get()), c.want) << "index " << c.index;
    }
    ComPtr<ITimelineTrack> first;
    timeline->GetTrack(0, first.GetAddressOf());
    ComPtr<IUnknown> parent, self;
    first->GetParent(parent.GetAddressOf());
    timeline->QueryInterface(IID_IUnknown, self.GetVoidAddress());
    EXPECT_EQ(parent.Get(), self.Get());
    EXPECT_EQ(timeline->RemoveTrack(4), E_INVALIDARG);
    EXPECT_EQ(timeline->RemoveTrack(-1), E_INVALIDARG);
    ComPtr<ITimelineTrack> none;
    EXPECT_EQ(timeline->GetTrack(4, none.GetAddressOf()), E_INVALIDARG);
    ASSERT_EQ(timeline->RemoveTrack(0), S_OK);
    EXPECT_EQ(Heights(timeline.Get()), (std::vector<long>{2, 3, 9}));
}

TEST_F(TimelineTest, FindClip) {
    auto a = MakeTrack(TRACKTYPE_VIDEO), b = MakeTrack(TRACKTYPE_AUDIO);
    timeline->AddTrack(-1, a.Get());
    timeline->AddTrack(-1, b.Get());
    ULONGLONG h = 0;
    b->AddClip(0, Fixed(10).Get(), &h);
    long index = -1;
    EXPECT_EQ(timeline->FindClip(h, &index), S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(timeline->FindClip(h + 1000, &index), E_FAIL);
}

TEST_F(TimelineTest, ChangeProtocolAndWhatItSends) {
    auto sink = core::MakeCom<RecordingSink>();
    ASSERT_EQ(timeline->AddNotifySink(sink.Get()), S_OK);
    ASSERT_EQ(timeline->AddNotifySink(sink.Get()), S_OK); // registered once
    ComPtr<IUnknown> self;
    timeline->QueryInterface(IID_IUnknown, self.GetVoidAddress());
    core::Bstr op = core::Bstr::FromUtf8("Clips moved");
    struct Step {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT want;
        std::vector<long> sent;
    };
    const Step steps[] = {
        {"commit without a change", [&] { return timeline->CommitChange(); }, E_FAIL, {}},
        {"rollback without a change", [&] { return timeline->RollbackChange(); }, E_FAIL, {}},
        {"init with undo",
         [&] { return timeline->InitChange(VARIANT_TRUE, op); },
         S_OK,
         {CORENOTIFY_STORE_UNDO}},
        {"init twice", [&] { return timeline->InitChange(VARIANT_TRUE, op); }, E_FAIL, {}},
        {"commit", [&] { return timeline->CommitChange(); }, S_OK, {CORENOTIFY_CHANGED}},
        {"init without undo", [&] { return timeline->InitChange(VARIANT_FALSE, op); }, S_OK, {}},
        {"rollback", [&] { return timeline->RollbackChange(); }, S_OK, {CORENOTIFY_TRACKS_RELOADED}},
        {"init with 1 (not VARIANT_TRUE)", [&] { return timeline->InitChange(1, op); }, S_OK, {}},
        {"commit again", [&] { return timeline->CommitChange(); }, S_OK, {CORENOTIFY_CHANGED}},
    };
    for (const Step& s : steps) {
        sink->received.clear();
        EXPECT_EQ(s.call(), s.want) << s.what;
        std::vector<long> ids;
        for (auto& [id, punk] : sink->received) {
            ids.push_back(id);
            EXPECT_EQ(punk, self.Get()) << s.what;
        }
        EXPECT_EQ(ids, s.sent) << s.what;
    }
    EXPECT_EQ(timeline->RemoveNotifySink(sink.Get()), S_OK);
    EXPECT_EQ(timeline->RemoveNotifySink(sink.Get()), E_INVALIDARG);
}

TEST_F(TimelineTest, RollbackRestoresTracksWithNewHandles) {
    auto track = MakeTrack(TRACKTYPE_VIDEO);
    timeline->AddTrack(-1, track.Get());
    ULONGLONG h = 0;
    track->AddClip(100, Fixed(1000).Get(), &h);
    ASSERT_EQ(timeline->InitChange(VARIANT_FALSE, nullptr), S_OK);
    track->SetClipBounds(h, 5000, 6000);
    timeline->AddTrack(-1, MakeTrack(TRACKTYPE_AUDIO).Get());
    ASSERT_EQ(timeline->RollbackChange(), S_OK);
    long n = 0;
    timeline->GetTrackCount(&n);
    ASSERT_EQ(n, 1);
    ComPtr<ITimelineTrack> restored;
    timeline->GetTrack(0, restored.GetAddressOf());
    EXPECT_NE(restored.Get(), track.Get());
    ULONGLONG nh = 0;
    restored->GetFirstHandle(&nh);
    EXPECT_NE(nh, h);
    LONGLONG b, e;
    restored->GetClipBounds(nh, &b, &e);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(e, 1100);
}

TEST_F(TimelineTest, SinksRemovedDuringANotificationAreNotCalledAgain) {
    auto first = core::MakeCom<RecordingSink>();
    auto second = core::MakeCom<RecordingSink>();
    auto third = core::MakeCom<RecordingSink>();
    for (auto* s : {first.Get(), second.Get(), third.Get()})
        timeline->AddNotifySink(s);
    // The first removes itself and the third; the second still comes, the third does not.
    first->during = [&](long) {
        timeline->RemoveNotifySink(first.Get());
        timeline->RemoveNotifySink(third.Get());
    };
    ASSERT_EQ(timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, nullptr), S_OK);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(second->received.size(), 1u);
    EXPECT_EQ(third->received.size(), 0u);
    // A sink added inside a notification is called from the next one on.
    auto late = core::MakeCom<RecordingSink>();
    second->during = [&](long) { timeline->AddNotifySink(late.Get()); };
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, nullptr);
    EXPECT_EQ(late->received.size(), 0u);
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, nullptr);
    EXPECT_EQ(late->received.size(), 1u);
    timeline->RemoveNotifySink(second.Get());
    timeline->RemoveNotifySink(late.Get());
}

TEST_F(TimelineTest, CopyOfASevenTrackProject) {
    auto shared = core::MakeCom<FakeAudioClip>();
    shared->length = 44100 * 3;
    int made = 0;
    for (int t = 0; t < 7; ++t) {
        auto track = MakeTrack(t < 2 ? TRACKTYPE_VIDEO : TRACKTYPE_AUDIO);
        track->SetHeight(60 + t);
        core::Bstr title = core::Bstr::FromUtf8("Pista " + std::to_string(t + 1));
        track->put_Title(title);
        float gain = 0.1f * float(t + 1);
        track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4);
        BYTE effects[4] = {4, 0, 0, 0};
        track->SetData(DATAKEY_TRACK_EFFECTS, effects, 4);
        timeline->AddTrack(-1, track.Get());
        for (int c = 0; c < 7 + (t == 0 ? 1 : 0); ++c, ++made) {
            ComPtr<ITimelineSource> source;
            if (t < 2) {
                auto vs = Make<IDESVideoSource>(CLSID_DESVideoSource);
                core::Bstr name = core::Bstr::FromUtf8("/clips/v" + std::to_string(made) + ".mp4");
                vs->OpenFile(name);
                vs->SetStreamLength(2.5);
                vs->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
            } else {
                auto as = Make<IAudioSource>(CLSID_AudioSource);
                ASSERT_EQ(as->Create(static_cast<IAudioBuffer*>(shared.Get())), S_OK);
                as->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
            }
            std::int32_t transition = made % 5;
            source->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&transition), 4);
            ULONGLONG h = 0;
            track->AddClip(LONGLONG(c) * 20'000'000, source.Get(), &h);
            track->SetClipCrop(h, c * 10, 25'000'000 - c * 10);
        }
    }
    ASSERT_EQ(made, 50);
    auto copy = Make<ITimeline>(CLSID_Timeline);
    ASSERT_EQ(timeline->CopyTo(copy.Get()), S_OK);
    long n = 0, m = 0;
    timeline->GetTrackCount(&n);
    copy->GetTrackCount(&m);
    ASSERT_EQ(m, n);
    for (long t = 0; t < n; ++t) {
        ComPtr<ITimelineTrack> a, b;
        timeline->GetTrack(t, a.GetAddressOf());
        copy->GetTrack(t, b.GetAddressOf());
        GUID ta, tb;
        long ha, hb;
        core::Bstr sa, sb;
        a->GetTrackType(&ta), b->GetTrackType(&tb);
        a->GetHeight(&ha), b->GetHeight(&hb);
        a->get_Title(&sa), b->get_Title(&sb);
        EXPECT_EQ(ta, tb);
        EXPECT_EQ(ha, hb);
        EXPECT_EQ(sa.ToUtf8(), sb.ToUtf8());
        float ga = 0, gb = 0;
        a->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&ga), 4);
        b->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gb), 4);
        EXPECT_EQ(ga, gb);
        ComPtr<IUnknown> parent, copyId;
        b->GetParent(parent.GetAddressOf());
        copy->QueryInterface(IID_IUnknown, copyId.GetVoidAddress());
        EXPECT_EQ(parent.Get(), copyId.Get());
        ULONGLONG x = 0, y = 0;
        a->GetFirstHandle(&x);
        b->GetFirstHandle(&y);
        while (x || y) {
            ASSERT_TRUE(x && y);
            EXPECT_NE(x, y);
            LONGLONG b1, e1, b2, e2, c1, d1, c2, d2;
            a->GetClipBounds(x, &b1, &e1), b->GetClipBounds(y, &b2, &e2);
            a->GetClipCrop(x, &c1, &d1), b->GetClipCrop(y, &c2, &d2);
            EXPECT_EQ(b1, b2);
            EXPECT_EQ(e1, e2);
            EXPECT_EQ(c1, c2);
            EXPECT_EQ(d1, d2);
            ComPtr<ITimelineSource> s1, s2;
            a->GetClipSource(x, s1.GetAddressOf());
            b->GetClipSource(y, s2.GetAddressOf());
            EXPECT_NE(s1.Get(), s2.Get());
            std::int32_t t1 = -1, t2 = -2;
            s1->GetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&t1), 4);
            s2->GetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&t2), 4);
            EXPECT_EQ(t1, t2);
            core::Bstr f1, f2;
            s1->GetSourceFilename(&f1), s2->GetSourceFilename(&f2);
            EXPECT_EQ(f1.ToUtf8(), f2.ToUtf8());
            a->GetNextHandle(&x);
            b->GetNextHandle(&y);
        }
    }
    // The duplicated audio sources share the one clip object: drawing through a copy reaches it.
    ComPtr<ITimelineTrack> audio;
    copy->GetTrack(3, audio.GetAddressOf());
    ULONGLONG h = 0;
    audio->GetFirstHandle(&h);
    ComPtr<ITimelineSource> s;
    audio->GetClipSource(h, s.GetAddressOf());
    ComPtr<IPicture> pic;
    ASSERT_EQ(s->GetBitmap(0, 10'000'000, 20, 10, VARIANT_FALSE, 0, pic.GetAddressOf()), S_OK);
    EXPECT_EQ(shared->peakCalls, 1);
    copy->Clear();
}

TEST_F(TimelineTest, CopyToItselfIsRefused) {
    timeline->AddTrack(-1, MakeTrack(TRACKTYPE_AUDIO).Get());
    EXPECT_EQ(timeline->CopyTo(timeline.Get()), E_INVALIDARG);
    long n = 0;
    timeline->GetTrackCount(&n);
    EXPECT_EQ(n, 1);
}

} // namespace

namespace {

TEST(RavelinServer, ClassesRefuseAggregation) {
    ravelin::test::RegisterServer();
    auto outer = core::MakeCom<ravelin::test::RecordingSink>();
    for (const CLSID& clsid :
         {CLSID_Timeline, CLSID_TimelineTrack, CLSID_AudioSource, CLSID_DESVideoSource, CLSID_DESMapper}) {
        ComPtr<IUnknown> inner;
        EXPECT_EQ(
            CoCreateInstance(clsid, outer.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown, inner.GetVoidAddress()),
            CLASS_E_NOAGGREGATION);
    }
    ComPtr<IUnknown> mapper;
    EXPECT_EQ(CoCreateInstance(CLSID_DESMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               mapper.GetVoidAddress()),
              S_OK);
}

} // namespace

#include "registry/Registry.h"

namespace {

// The value `name` (null: the default) of HKCR\path, or "<missing>".
std::string ClassesValue(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    char buf[512] = {};
    DWORD size = sizeof buf - 1;
    LONG r = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

TEST(RavelinServer, RegistrationEntries) {
    ravelin::test::RegisterServer();
    const std::string appId = "{D14DCED2-BB9A-4062-94CF-690B23D56E7A}";
    EXPECT_EQ(ClassesValue("AppID\\" + appId, nullptr), "Ravelin");
    EXPECT_EQ(ClassesValue("AppID\\Ravelin.DLL", "AppID"), appId);
    struct Class {
        const char* clsid;
        const char* progId;
        const char* threading;
    };
    for (Class c : {Class{"{FA32DDD5-5C9D-4C6F-BA49-C56B2C65C26D}", "Ravelin.TimelineTrack", "Apartment"},
                    Class{"{E3BD650E-EA2D-4CC9-8117-6CDA9B98F487}", "Ravelin.Timeline", "Apartment"},
                    Class{"{E2C3C39C-72DC-47C3-947F-3A3EEE485432}", "Ravelin.AudioSource", "Apartment"},
                    Class{"{5F4DD981-823F-4805-9271-8DDA29F02360}", "Ravelin.DESMapper", "Both"},
                    Class{"{2A9C16FA-0D10-4C45-A8FF-7CC84BF88A62}", "Ravelin.DESVideoSource", "Apartment"}}) {
        const std::string base = std::string("CLSID\\") + c.clsid;
        EXPECT_EQ(ClassesValue(base + "\\InprocServer32", "ThreadingModel"), c.threading) << c.progId;
        EXPECT_EQ(ClassesValue(base, "AppID"), appId) << c.progId;
        EXPECT_NE(ClassesValue(base + "\\Programmable", nullptr), "<missing>") << c.progId;
        EXPECT_EQ(ClassesValue(base + "\\TypeLib", nullptr), appId) << c.progId;
        EXPECT_EQ(ClassesValue(base + "\\ProgID", nullptr), std::string(c.progId) + ".1");
        EXPECT_EQ(ClassesValue(std::string(c.progId) + "\\CurVer", nullptr), std::string(c.progId) + ".1");
        EXPECT_EQ(ClassesValue(std::string(c.progId) + ".1\\CLSID", nullptr), c.clsid);
    }
}

} // namespace
