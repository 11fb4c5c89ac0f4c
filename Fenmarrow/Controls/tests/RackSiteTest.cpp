// The rack beside a seven-track multitrack view, hosted offscreen: strips made by the view from
// each track's page class, lined up with the track rows before and after a vertical scroll; the
// strip page's gain knob, record and effects buttons and level display; the rack's rebuilds and
// its end.
#include "SiteTestSupport.h"
#include "RavelinTestSupport.h"
#include "classes/MultitrackCtrl.h"
#include "logic/StripValues.h"
#include "rack/AudioStripPage.h"
#include "rack/RackCtrl.h"
#include "rack/StripDialog.h"

#include "activex/qt/ControlSite.h"
#include "mediafilters/Wexbridge.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using namespace ravelin::test;
using controls::multitrack::SB_LINEDOWN;

// A mapper that only answers whether it plays and where.
class MapperStub : public TestObject<IDESMapper> {
public:
    bool playing = true;
    LONGLONG position = 12'345;
    STDMETHODIMP BuildTimeline(ITimeline*, short, short, short, long, short, short, VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP Play(LONG_PTR, LONGLONG, LONGLONG, RECT) override { return E_NOTIMPL; }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    STDMETHODIMP Pause() override { return E_NOTIMPL; }
    STDMETHODIMP IsPlaying(VARIANT_BOOL* p) override {
        *p = playing ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP GetPlayPosition(VARIANT_BOOL, LONGLONG* p) override {
        *p = position;
        return S_OK;
    }
    STDMETHODIMP MoveVideoWindow(RECT) override { return E_NOTIMPL; }
    STDMETHODIMP StartExport(BSTR, long, long) override { return E_NOTIMPL; }
    STDMETHODIMP GetExportProgress(float*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP CancelExport() override { return E_NOTIMPL; }
    STDMETHODIMP GetFormatCount(long*) override { return E_NOTIMPL; }
    STDMETHODIMP GetFormatInfo(long, BSTR*, BSTR*, long*) override { return E_NOTIMPL; }
    STDMETHODIMP GetProfileName(long, long, BSTR*) override { return E_NOTIMPL; }
};

// A track filter with a fixed level, remembering the time it was asked for.
class LevelStub : public core::ComObject<ITrackFilter> {
public:
    float level = 0.5f;
    REFERENCE_TIME askedAt = -1;
    STDMETHODIMP SetGain(float) override { return S_OK; }
    STDMETHODIMP GetLevel(REFERENCE_TIME t, float* l) override {
        askedAt = t;
        *l = level;
        return S_OK;
    }
};

class RackSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { controlstest::StartSiteApplication(); }
    void SetUp() override {
        RegisterServer();
        timeline = Make<ITimeline>(CLSID_Timeline);
        for (int i = 0; i < 7; ++i) {
            auto track = MakeTrack(i == 0 ? TRACKTYPE_VIDEO : TRACKTYPE_AUDIO);
            track->SetHeight(i == 0 ? 120 : i == 3 ? 90 : 60);
            track->SetPropertyPage(CLSID_AudioStripPage);
            core::Bstr title(i == 0 ? std::u16string(u"Pista de vídeo") : u"Pista de audio " + std::u16string(1, char16_t(u'0' + i)));
            track->put_Title(title);
            timeline->AddTrack(-1, track.Get());
            tracks.push_back(track);
        }
        sink = core::MakeCom<RecordingSink>();
        timeline->AddNotifySink(sink.Get());
        host = std::make_unique<QWidget>();
        host->resize(1000, 400);
        host->show();
        HRESULT hr = E_FAIL;
        view = ax::ControlSite::Create(host.get(), CLSID_MultitrackCtrl, 2000, QRect(200, 0, 800, 400), &hr);
        ASSERT_EQ(hr, S_OK);
        multitrack = static_cast<CMultitrackCtrl*>(static_cast<ax::CControl*>(view->Control()));
        ASSERT_EQ(multitrack->Attach(timeline.Get()), S_OK);
        rackSite = ax::ControlSite::Create(host.get(), CLSID_RackCtrl, 2001, QRect(0, 0, 202, 400), &hr);
        ASSERT_EQ(hr, S_OK);
        rack = static_cast<CRackCtrl*>(static_cast<ax::CControl*>(rackSite->Control()));
        // The host routes a scroll of the view to the rack, as the editing program does.
        view->SetEventHandler([this](int, DISPID id, const DISPPARAMS& args) {
            if (id == 1 && args.cArgs == 2 && args.rgvarg[1].lVal == CORENOTIFY_TRACKS_SCROLLED)
                rack->ScrollUpdate();
        });
    }
    void TearDown() override {
        host.reset();
        if (timeline)
            timeline->Clear();
    }
    void Build() { ASSERT_EQ(rack->SetBuddy(view->Control()), S_OK); }
    CAudioStripPage* Page(std::size_t i) {
        return static_cast<CAudioStripPage*>(static_cast<ax::CDialogPage*>(rack->Strips().at(i).page.Get()));
    }
    // The strips' rectangles against the rows of the view (both counted from their tops).
    void ExpectAligned() {
        const auto& a = multitrack->m_view.TrackArea();
        ASSERT_EQ(rack->Strips().size(), 7u);
        for (long i = 0; i < 7; ++i) {
            const auto& s = rack->Strips()[std::size_t(i)];
            EXPECT_EQ(s.rect.top, multitrack->m_view.TrackTop(i) - a.top) << i;
            EXPECT_EQ(s.rect.bottom - s.rect.top, multitrack->m_view.TrackHeight(i)) << i;
            const QRect g = Page(std::size_t(i))->Dialog()->geometry();
            EXPECT_EQ(g.top(), s.rect.top) << i;
            EXPECT_EQ(g.height(), s.rect.bottom - s.rect.top) << i;
            EXPECT_EQ(g.width(), 202) << i;
        }
    }
    std::vector<long> Ids() const {
        std::vector<long> ids;
        for (auto& r : sink->received)
            ids.push_back(r.first);
        return ids;
    }
    float Gain(int track) {
        float g = -1;
        tracks[std::size_t(track)]->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&g), sizeof g);
        return g;
    }
    void Deliver(ax::ControlSite* site, DISPID id, std::vector<VARIANT> args = {}) {
        DISPPARAMS p{args.empty() ? nullptr : args.data(), nullptr, UINT(args.size()), 0};
        site->DeliverEvent(id, p);
    }

    ComPtr<ITimeline> timeline;
    std::vector<ComPtr<ITimelineTrack>> tracks;
    ComPtr<RecordingSink> sink;
    std::unique_ptr<QWidget> host;
    ax::ControlSite* view = nullptr;
    ax::ControlSite* rackSite = nullptr;
    CMultitrackCtrl* multitrack = nullptr;
    CRackCtrl* rack = nullptr;
};

TEST_F(RackSiteTest, StripsLineUpWithTheRowsBeforeAndAfterAVerticalScroll) {
    Build();
    ExpectAligned();
    EXPECT_EQ(rack->Strips()[1].rect.top, 120);
    multitrack->m_view.VScroll(SB_LINEDOWN, 0);
    ASSERT_EQ(multitrack->m_view.FirstVisibleTrack(), 1);
    EXPECT_EQ(rack->Strips()[0].rect.top, -120);
    ExpectAligned();
    multitrack->m_view.VScroll(SB_LINEDOWN, 0);
    multitrack->m_view.VScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(rack->Strips()[3].rect.top, 0);
    ExpectAligned();
}

TEST_F(RackSiteTest, StripsShowTitlesAndAVideoTrackHidesItsButtons) {
    Build();
    EXPECT_EQ(Page(0)->TitleText(), "Pista de vídeo");
    EXPECT_EQ(Page(4)->TitleText(), "Pista de audio 4");
    EXPECT_FALSE(Page(0)->ButtonsShown());
    for (std::size_t i = 1; i < 7; ++i)
        EXPECT_TRUE(Page(i)->ButtonsShown()) << i;
    // The strip's controls sit at dialog 203's places (6 x 13 pixel base units).
    const QRect knob = Page(1)->Control(controls::strip::kKnob)->geometry();
    EXPECT_EQ(knob, QRect(148, 8, 46, 43));
    const QLabel* title = Page(1)->Text(controls::strip::kTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry(), QRect(6, 4, 105, 13));
}

TEST_F(RackSiteTest, TheKnobStoresTheGainAndTellsTheTimeline) {
    Build();
    ax::ControlSite* knob = Page(2)->Control(controls::strip::kKnob);
    ASSERT_NE(knob, nullptr);
    const struct {
        long position;
        float gain;
    } cases[] = {{-41, 0.0f}, {0, 1.0f}, {12, 3.98107f}, {-6, 0.501187f}, {-40, 0.01f}};
    for (const auto& c : cases) {
        sink->received.clear();
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = c.position;
        Deliver(knob, 1, {v});
        EXPECT_NEAR(Gain(2), c.gain, 1e-5) << c.position;
        ASSERT_EQ(Ids(), std::vector<long>{CORENOTIFY_GAIN_CHANGED}) << c.position;
        EXPECT_EQ(sink->received[0].second, static_cast<IUnknown*>(tracks[2].Get()));
    }
    EXPECT_LT(Gain(1), 0); // other tracks untouched
}

TEST_F(RackSiteTest, AStoredGainSetsTheKnob) {
    const struct {
        float gain;
        long knob;
    } cases[] = {{0.0f, -41}, {1.0f, 0}, {0.5f, -6}, {3.98f, 11}, {-1.0f, -41}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        float g = cases[i].gain;
        tracks[i]->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&g), sizeof g);
    }
    Build();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        long knob = 99;
        ASSERT_TRUE(Page(i)->KnobPosition(&knob));
        EXPECT_EQ(knob, cases[i].knob) << cases[i].gain;
    }
    long knob = 99;
    ASSERT_TRUE(Page(6)->KnobPosition(&knob));
    EXPECT_EQ(knob, 0); // no gain stored
}

TEST_F(RackSiteTest, RecordAndEffectsButtonsRaiseTheirRequests) {
    Build();
    Deliver(Page(3)->Control(controls::strip::kRecord), 1);
    Deliver(Page(3)->Control(controls::strip::kEffects), 1);
    ASSERT_EQ(Ids(), (std::vector<long>{CORENOTIFY_RECORD_REQUEST, CORENOTIFY_EFFECTS_REQUEST}));
    for (auto& r : sink->received)
        EXPECT_EQ(r.second, static_cast<IUnknown*>(tracks[3].Get()));
}

TEST_F(RackSiteTest, TheMeterFollowsTheLevelWhilePlaying) {
    Build();
    auto mapper = core::MakeCom<MapperStub>();
    auto level = core::MakeCom<LevelStub>();
    long meter = 0;
    auto meterOf = [this](std::size_t i) {
        long m = 99;
        EXPECT_TRUE(Page(i)->MeterPosition(&m));
        return m;
    };
    // Track 1 has a level source; track 2 has none.
    std::uintptr_t source = reinterpret_cast<std::uintptr_t>(static_cast<ITrackFilter*>(level.Get()));
    tracks[1]->SetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&source), sizeof source);
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = -20;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    Page(2)->Control(controls::strip::kMeter)->Dispatch()->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);

    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(meterOf(1), -6);
    EXPECT_EQ(level->askedAt, 12'345);
    EXPECT_EQ(meterOf(2), -20); // playing without a level source: unchanged
    level->level = 0.0f;
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(meterOf(1), -60);
    level->level = 1.0f;
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, nullptr); // no mapper: nothing
    EXPECT_EQ(meterOf(1), -60);
    timeline->SendCoreNotification(CORENOTIFY_PLAY_STARTED, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(meterOf(1), -60);
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(meterOf(1), 0);
    mapper->playing = false;
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(meterOf(1), -60);
    mapper->playing = true;
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, static_cast<IDESMapper*>(mapper.Get()));
    mapper->playing = false;
    timeline->SendCoreNotification(CORENOTIFY_PLAY_STOPPED, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(meterOf(1), -60);
    EXPECT_EQ(meterOf(2), -60);
    (void)meter;
}

TEST_F(RackSiteTest, RebuildsAndTheRacksEnd) {
    Build();
    const CAudioStripPage* first = Page(0);
    // A second buddy changes nothing while pages exist.
    ASSERT_EQ(rack->SetBuddy(view->Control()), S_OK);
    EXPECT_EQ(Page(0), first);
    // Rebuilding after a track is gone.
    timeline->RemoveTrack(6);
    ASSERT_EQ(rack->UpdateRack(), S_OK);
    EXPECT_EQ(rack->Strips().size(), 6u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rackSite->findChildren<QWidget*>(QStringLiteral("strip")).size(), 6);
    // A buddy without tracks leaves the rack empty; rebuilding an empty rack only rebuilds.
    ComPtr<ITimeline> empty = Make<ITimeline>(CLSID_Timeline);
    ASSERT_EQ(multitrack->Attach(empty.Get()), S_OK);
    ASSERT_EQ(rack->UpdateRack(), S_OK);
    EXPECT_TRUE(rack->Strips().empty());
    ASSERT_EQ(rack->UpdateRack(), S_OK);
    EXPECT_TRUE(rack->Strips().empty());
    ASSERT_EQ(multitrack->Attach(timeline.Get()), S_OK);
    ASSERT_EQ(rack->UpdateRack(), S_OK);
    EXPECT_EQ(rack->Strips().size(), 6u);
    // The rack's end deactivates its pages, which leave the timeline: a later tick reaches none.
    delete rackSite;
    rackSite = nullptr;
    rack = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto mapper = core::MakeCom<MapperStub>();
    sink->received.clear();
    timeline->SendCoreNotification(CORENOTIFY_PLAY_TICK, static_cast<IDESMapper*>(mapper.Get()));
    EXPECT_EQ(Ids(), std::vector<long>{CORENOTIFY_PLAY_TICK});
    EXPECT_TRUE(host->findChildren<QWidget*>(QStringLiteral("strip")).isEmpty());
}

TEST(StripValues, GainKnobAndMeterConversions) {
    const struct {
        long knob;
        float gain;
    } knobToGain[] = {{-41, 0.0f}, {-40, 0.01f}, {-20, 0.1f}, {0, 1.0f}, {6, 1.99526f}, {12, 3.98107f}};
    for (const auto& c : knobToGain)
        EXPECT_NEAR(controls::GainFromKnob(c.knob), c.gain, 1e-5) << c.knob;
    const struct {
        float gain;
        long knob;
    } gainToKnob[] = {{0.0f, -41}, {-0.5f, -41}, {NAN, -41}, {INFINITY, -41}, {1.0f, 0},
                      {0.5f, -6},  {0.999f, 0},  {1.2f, 1},  {3.98107f, 11}, {0.01f, -40}};
    for (const auto& c : gainToKnob)
        EXPECT_EQ(controls::KnobFromGain(c.gain), c.knob) << c.gain;
    const struct {
        float level;
        long meter;
    } levels[] = {{0.0f, -60}, {-1.0f, -60}, {1.0f, 0}, {0.5f, -6}, {0.00099f, -60}, {0.0001f, -80}, {0.09f, -20}};
    for (const auto& c : levels)
        EXPECT_EQ(controls::MeterFromLevel(c.level), c.meter) << c.level;
}

} // namespace
