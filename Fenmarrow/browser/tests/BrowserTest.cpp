// The anchored dialog's records and placement, the media browser pane (its layout when widened,
// the folder combo and the "up" button) and a browsed file imported at the cursor as audio or
// video by the selected track.
#include "TestServers.h"
#include "BrowserWnd.h"
#include "ImportCommands.h"
#include "RavelinTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace fenmarrow {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "fenmarrow_browser_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        EXPECT_TRUE(suitetest::RegisterServers({"libRavelin.so", "libcontrols.so"}));
        return new QApplication(argc, argv);
    }();
    return *app;
}

TEST(AnchorTest, EdgesFollowTheSidesTheyAreAnchoredTo) {
    const QRect control(10, 20, 100, 50); // edges 10, 20, 110, 70 in a 200 x 100 client area
    const struct {
        int flags;
        QRect after; // in a 260 x 130 client area
    } cases[] = {
        {kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom, QRect(10, 20, 160, 80)}, // grows by 60 x 30
        {kAnchorTop | kAnchorRight, QRect(70, 20, 100, 50)},                              // moves, same size
        {kAnchorLeft | kAnchorTop, QRect(10, 20, 100, 50)},                               // stays
        {kAnchorLeft | kAnchorTop | kAnchorRight, QRect(10, 20, 160, 50)},                // stretches
        {kAnchorBottom | kAnchorRight, QRect(70, 50, 100, 50)},
    };
    for (const auto& c : cases) {
        const CAnchorInfo a = MakeAnchor(7, c.flags, control, 200, 100);
        EXPECT_EQ(PlaceAnchor(a, 200, 100), control) << c.flags;
        EXPECT_EQ(PlaceAnchor(a, 260, 130), c.after) << c.flags;
    }
    // Shrinking by the same amount works the same way.
    const CAnchorInfo all = MakeAnchor(1, 15, control, 200, 100);
    EXPECT_EQ(PlaceAnchor(all, 180, 90), QRect(10, 20, 80, 40));
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        const char* data = std::getenv("SUITE_TEST_DATA");
        root = fs::path(data) / ("browser-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "a" / "b");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(BrowserTest, WideningKeepsTheUpButtonAtTheRightEdge) {
    CBrowserWnd pane(nullptr);
    ASSERT_TRUE(pane.HasMediaList());
    pane.show(); // a hidden widget hears of its new size only when shown
    pane.resize(400, 230);
    const QRect list = pane.Control(CBrowserWnd::kMediaListId)->geometry();
    const QRect combo = pane.Control(CBrowserWnd::kFolderComboId)->geometry();
    const QRect up = pane.Control(CBrowserWnd::kUpButtonId)->geometry();
    pane.resize(550, 300);
    EXPECT_EQ(pane.Control(CBrowserWnd::kMediaListId)->geometry(), list.adjusted(0, 0, 150, 70));
    EXPECT_EQ(pane.Control(CBrowserWnd::kFolderComboId)->geometry(), combo.adjusted(0, 0, 150, 0));
    EXPECT_EQ(pane.Control(CBrowserWnd::kUpButtonId)->geometry(), up.translated(150, 0));
    EXPECT_EQ(550 - pane.Control(CBrowserWnd::kUpButtonId)->geometry().right(), 400 - up.right());
}

TEST_F(BrowserTest, UpGoesToTheParentAndStopsAtTheDesktop) {
    CBrowserWnd pane(nullptr);
    const std::string b = (root / "a" / "b").string();
    pane.ChooseFolder(b);
    EXPECT_EQ(pane.CurrentFolder(), b);
    pane.GoUp();
    EXPECT_EQ(pane.CurrentFolder(), (root / "a").string());
    std::string last;
    for (int i = 0; i < 64 && pane.CurrentFolder() != last; ++i) {
        last = pane.CurrentFolder();
        pane.GoUp();
    }
    EXPECT_EQ(pane.CurrentFolder(), last) << "at the desktop the folder stays";
}

// A document whose imports give fixed sources and say which kind they were asked for.
class KindDoc : public CVideoDoc {
public:
    KindDoc() : CVideoDoc([](const std::string&) {}) {}
    std::vector<std::string> asked;
    ComPtr<ITimelineSource> ImportVideo(const std::string& path) override {
        asked.push_back("video " + path);
        return ravelin::test::Fixed(10'000'000);
    }
    ComPtr<ITimelineSource> ImportAudio(const std::string& path) override {
        asked.push_back("audio " + path);
        return ravelin::test::Fixed(20'000'000);
    }
};

TEST_F(BrowserTest, ABrowsedFileIsImportedAtTheCursorAsTheSelectedTrackTakesIt) {
    KindDoc doc;
    doc.OnNewDocument();
    LocalMultitrack state(doc.GetTimeline());
    CBrowserWnd pane(nullptr);
    pane.onFileOpen = [&](const std::string& path) { ImportFileAtCursor(doc, state, path); };
    state.SetSelectedTrack(0);
    state.SetCursorPos(30'000'000);
    pane.onFileOpen("/m/clip.mp4");
    state.SetSelectedTrack(2);
    state.SetCursorPos(0);
    pane.onFileOpen("/m/clip.mp4");
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"video /m/clip.mp4", "audio /m/clip.mp4"}));
    for (const auto& [track, begin, end] : {std::tuple{0L, 30'000'000LL, 40'000'000LL}, std::tuple{2L, 0LL, 20'000'000LL}}) {
        ComPtr<ITimelineTrack> t;
        doc.GetTimeline()->GetTrack(track, t.GetAddressOf());
        ULONGLONG h = 0;
        t->GetFirstHandle(&h);
        LONGLONG b = -1, e = -1;
        t->GetClipBounds(h, &b, &e);
        EXPECT_EQ(b, begin);
        EXPECT_EQ(e, end);
    }
    EXPECT_FALSE(ImportClip(doc, 9, 0, "/m/x.wav", true)) << "a track that does not exist";
}

} // namespace
} // namespace fenmarrow
