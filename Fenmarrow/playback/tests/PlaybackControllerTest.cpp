// The playback state machine over a recording mapper: the calls and notifications of play, play
// all, stop, pause and Space in every state, and the cursor following the 20 ms timer.
#include "TestServers.h"
#include "PlaybackController.h"
#include "StubMapper.h"

#include "NotifySink.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace fenmarrow;

namespace {

constexpr LONGLONG kSecond = 10'000'000;

class Host final : public IPlaybackHost {
public:
    std::vector<std::string>* log = nullptr;
    LONGLONG cursor = 0;
    std::vector<std::string> reports;
    LONGLONG CursorPos() override { return cursor; }
    void SetCursorPos(LONGLONG p) override { cursor = p; }
    void StartPlayTimer(int ms) override { log->push_back("timer " + std::to_string(ms)); }
    void StopPlayTimer() override { log->push_back("timer off"); }
    LONG_PTR PreviewOwner() override { return 7; }
    RECT PreviewRect() override { return RECT{0, 0, 320, 240}; }
    void Report(const std::string& m) override { reports.push_back(m); }
};

class PlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    }
    void SetUp() override {
        ASSERT_EQ(com::CreateInstance(CLSID_Timeline, timeline), S_OK);
        mapper = core::MakeCom<StubMapper>();
        mapper->log = &log;
        host.log = &log;
        sink = core::MakeCom<CNotifySink>();
        sink->SetHandler([this](long id, IUnknown*) { log.push_back("notify " + std::to_string(id)); });
        timeline->AddNotifySink(sink.Get());
        controller = std::make_unique<CPlaybackController>(mapper.Get(), timeline.Get(), host);
    }
    void TearDown() override { timeline->RemoveNotifySink(sink.Get()); }
    std::vector<std::string> Take() {
        auto l = std::move(log);
        log.clear();
        return l;
    }
    ComPtr<ITimeline> timeline;
    ComPtr<StubMapper> mapper;
    ComPtr<CNotifySink> sink;
    Host host;
    std::vector<std::string> log;
    std::unique_ptr<CPlaybackController> controller;
};

const std::vector<std::string> kStart = {"build 320x240@25 32000 preview", "notify 300", "play 5 to end", "timer 20"};
const std::vector<std::string> kStop = {"timer off", "stop", "notify 301"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(PlaybackTest, CommandsInEveryState) {
    using Step = std::function<void(CPlaybackController&)>;
    struct Case {
        const char* what;
        std::vector<Step> before;
        Step action;
        std::vector<std::string> want;
    };
    const Step play = [](CPlaybackController& c) { c.OnPlay(); };
    const Step pause = [](CPlaybackController& c) { c.OnPause(); };
    const Step stop = [](CPlaybackController& c) { c.OnStop(); };
    const Step space = [](CPlaybackController& c) { c.OnSpace(); };
    const Case cases[] = {
        {"play when stopped", {}, play, kStart},
        {"play while playing stops first: 301 before 300", {play}, play, Join(kStop, kStart)},
        {"play after a pause stops the paused playback", {play, pause}, play, Join(kStop, kStart)},
        {"pause keeps the timer", {play}, pause, {"pause"}},
        {"space while playing only stops", {play}, space, kStop},
        {"space after a pause only stops", {play, pause}, space, kStop},
        {"space when stopped plays", {}, space, kStart},
        {"stop when stopped", {}, stop, {"stop", "notify 301"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        host.cursor = 5 * kSecond;
        for (const Step& s : c.before)
            s(*controller);
        Take();
        c.action(*controller);
        EXPECT_EQ(Take(), c.want);
        TearDown();
    }
}

TEST_F(PlaybackTest, PlayAllStartsAtZeroAndTheCursorFollowsTheTimer) {
    host.cursor = 9 * kSecond;
    controller->OnPlayAll();
    EXPECT_EQ(Take()[2], "play 0 to end");
    for (LONGLONG t : {1 * kSecond / 50, 2 * kSecond / 50, 3 * kSecond / 50}) {
        mapper->position = t;
        controller->OnTimer();
        EXPECT_EQ(host.cursor, t);
        EXPECT_EQ(Take(), (std::vector<std::string>{"notify 302"}));
    }
    controller->OnPause(); // paused: the position stands, so does the cursor
    for (int i = 0; i < 3; ++i)
        controller->OnTimer();
    EXPECT_EQ(host.cursor, 3 * kSecond / 50);
    EXPECT_TRUE(controller->IsPlaying()); // paused counts as playing
    controller->OnStop();
    controller->OnTimer(); // a tick after stop (none comes, the timer is off) moves nothing
    EXPECT_EQ(host.cursor, 3 * kSecond / 50);
}

TEST_F(PlaybackTest, ExportOnlyWhileStoppedWithSomethingToExport) {
    EXPECT_FALSE(controller->CanExport(0));
    EXPECT_TRUE(controller->CanExport(kSecond));
    controller->OnPlay();
    EXPECT_FALSE(controller->CanExport(kSecond));
}

TEST_F(PlaybackTest, UnreadableChainIsSaidOnce) {
    ComPtr<ITimelineTrack> track;
    ASSERT_EQ(com::CreateInstance(CLSID_TimelineTrack, track), S_OK);
    timeline->AddTrack(0, track.Get());
    BYTE value[8] = {8, 0, 0, 0, 1, 2, 3, 4}; // an entry shorter than its class identifier
    track->SetData(DATAKEY_TRACK_EFFECTS, value, 8);
    controller->OnPlay();
    controller->OnPlay();
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_NE(host.reports[0].find("pista 0, efecto 1"), std::string::npos) << host.reports[0];
    timeline->Clear();
}
