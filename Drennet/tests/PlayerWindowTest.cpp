// The player's windows in the process (offscreen Qt, SDL's dummy sound driver): the clip page's
// paging and buttons, full screen and the minimum size, playback of every frame in order, with
// and without sound, seeking from the progress bar, the bar's hiding, unplayable files and the
// end of a clip the program was launched with. Frame times are checked against ffprobe.
#include "ChildView.h"
#include "DrennetApp.h"
#include "MainFrame.h"
#include "Messages.h"
#include "PlayerFixtures.h"
#include "VideoWindow.h"

#include "AlphaBitmap.h"
#include "StockFilters.h"
#include "StockMedia.h"
#include "com/Com.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

using namespace drennettest;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "drennet_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto* a = new QApplication(argc, argv);
        CoInitialize(nullptr);
        stock::RegisterStockRenderers();
        stock::RegisterStockMediaFilters();
        return a;
    }();
    return *app;
}

template <typename Pred> bool WaitUntil(Pred pred, int limitMs) {
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (pred())
            return true;
        QTest::qWait(10);
    }
    return pred();
}

// A private folder removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/drwXXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The times of presented pictures, from the streaming thread.
struct Presented {
    std::mutex lock;
    std::vector<double> times;
    void Hook(CChildView& view) {
        view.SetPresentedHook([this](REFERENCE_TIME t) {
            std::lock_guard g(lock);
            times.push_back(double(t) / 1e7);
        });
    }
    std::vector<double> Copy() {
        std::lock_guard g(lock);
        return times;
    }
    std::size_t Count() {
        std::lock_guard g(lock);
        return times.size();
    }
};

class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        drennet::g_messageHook = [this](const QString& text) { messages.push_back(text.toStdString()); };
    }
    void TearDown() override { drennet::g_messageHook = nullptr; }
    std::vector<std::string> messages;
};

} // namespace

TEST_F(PlayerWindow, ClipPagePagesWithItsButtons) {
    TempDir dir;
    for (int i = 0; i < 11; ++i)
        std::ofstream(dir.path / ("clip" + std::to_string(10 + i) + ".mp4")) << "x";
    std::ofstream(dir.path / "a.b.mp4") << "x";
    CChildView view(nullptr);
    view.resize(800, 536);
    view.FindClips(dir.path.string());
    view.show();
    ASSERT_EQ(view.Clips().size(), 12u);
    EXPECT_EQ(view.PageSize(), 5);
    EXPECT_EQ(view.ClipButtons()[0]->caption, "a.b");
    struct Step {
        const char* command;
        int pageStart;
    };
    for (const Step s : {Step{"next", 5}, Step{"next", 10}, Step{"back", 5}, Step{"back", 0}}) {
        view.RunButtonCommand(s.command);
        EXPECT_EQ(view.PageStart(), s.pageStart) << s.command;
    }
    // The mouse over the next button, then a click: the page moves on.
    const CButtonInfo* next = nullptr;
    for (const auto& b : view.ClipButtons())
        if (b->command == "next")
            next = b.get();
    ASSERT_NE(next, nullptr);
    const QPoint at(next->rect.left + 5, next->rect.top + 5);
    QTest::mouseMove(&view, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    EXPECT_EQ(view.PageStart(), 5);
    EXPECT_FALSE(view.Transport()->isVisible());
}

TEST_F(PlayerWindow, FullScreenTwiceRestoresThePlacementAndTheMinimumSizeHolds) {
    CMainFrame frame;
    frame.setGeometry(120, 90, 700, 500);
    frame.show();
    QTest::qWait(20);
    const QRect before = frame.geometry();
    EXPECT_TRUE(frame.OnCommand(ID_FULL_SCREEN));
    EXPECT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(frame.SavedPlacement(), before);
    QTest::qWait(20);
    frame.OnFullScreen();
    QTest::qWait(20);
    EXPECT_FALSE(frame.IsFullScreen());
    EXPECT_FALSE(frame.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(frame.geometry(), before);
    frame.resize(100, 100);
    EXPECT_GE(frame.width(), CMainFrame::kMinWidth);
    EXPECT_GE(frame.height(), CMainFrame::kMinHeight);
    EXPECT_FALSE(frame.OnCommand(12345));
}

TEST_F(PlayerWindow, PlaysEveryFrameInOrderWithAndWithoutSound) {
    for (const char* name : {"clip.mp4", "silent.mp4"}) {
        const std::string clip = Clip(name);
        CChildView view(nullptr);
        view.resize(640, 400);
        view.show();
        Presented presented;
        presented.Hook(view);
        ASSERT_TRUE(view.PlayFile(clip)) << name;
        EXPECT_FALSE(view.PlayFile(clip)) << "a second clip while one plays";
        ASSERT_TRUE(WaitUntil([&] { return view.Graph() == nullptr; }, 20000)) << name;
        const std::vector<double> expected = ProbeFrameTimes(clip);
        const std::vector<double> got = presented.Copy();
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 0.0015) << name << " frame " << i;
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(PlayerWindow, AClickInTheMiddleOfTheProgressBarSeeksThere) {
    const std::string clip = Clip("long.mp4");
    CChildView view(nullptr);
    view.resize(800, 500);
    view.show();
    Presented presented;
    presented.Hook(view);
    int moves = 0;
    view.SetCursorSource([&] { return QPoint(++moves, 1); }); // the mouse keeps moving: the bar stays
    ASSERT_TRUE(view.PlayFile(clip));
    ASSERT_TRUE(WaitUntil([&] { return presented.Count() >= 5 && view.Transport()->isVisible() &&
                                       view.Transport()->Duration() > 59; },
                          10000));
    CTransportWnd* bar = view.Transport();
    const ui::Rect progress = bar->ProgressRectangle();
    const int x = progress.left + progress.Width() / 2;
    const float expected = *drennet::SeekSeconds(x, progress, bar->Duration());
    const std::size_t before = presented.Count();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, (progress.top + progress.bottom) / 2));
    ASSERT_TRUE(WaitUntil([&] { return presented.Count() > before + 2; }, 10000));
    const std::vector<double> times = presented.Copy();
    const double first = times[before];
    EXPECT_NEAR(first, expected, 0.04 + 1e-6);
    EXPECT_GT(times[before + 1], first);
    auto seeking = ComPtr<IGraphBuilder>(view.Graph()).As<IMediaSeeking>();
    ASSERT_TRUE(seeking);
    LONGLONG stop = 0, duration = 0;
    seeking->GetStopPosition(&stop);
    seeking->GetDuration(&duration);
    EXPECT_EQ(stop, duration);
    // The bar follows the position from the new place on.
    ASSERT_TRUE(WaitUntil([&] { return bar->Position() >= expected; }, 5000));
    EXPECT_LT(bar->Position(), expected + 5);
    view.OnStop();
}

TEST_F(PlayerWindow, TheBarHidesTwoSecondsAfterTheLastMovement) {
    const std::string clip = Clip("long.mp4");
    CChildView view(nullptr);
    view.resize(640, 400);
    view.show();
    std::int64_t now = 1'000'000;
    QPoint cursor(5, 5);
    view.SetCursorSource([&] { return cursor; });
    view.SetTickSource([&] { return now; });
    ASSERT_TRUE(view.PlayFile(clip));
    ASSERT_TRUE(WaitUntil([&] { return view.GetPlayState() == 1; }, 10000));
    view.OnTimer();
    EXPECT_TRUE(view.Transport()->isVisible());
    EXPECT_EQ(view.VideoWindow()->geometry(), QRect(0, 0, 640, 400 - 64));
    now += 2000;
    view.OnTimer();
    EXPECT_TRUE(view.Transport()->isVisible());
    now += 1;
    view.OnTimer();
    EXPECT_FALSE(view.Transport()->isVisible());
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(view.VideoWindow()->geometry(), QRect(0, 0, 640, 400));
    cursor = QPoint(6, 5);
    view.OnTimer();
    EXPECT_TRUE(view.Transport()->isVisible());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    view.OnStop();
    EXPECT_EQ(view.Graph(), nullptr);
    view.OnTimer();
    EXPECT_FALSE(view.Transport()->isVisible());
}

TEST_F(PlayerWindow, AFileThatCannotBePlayedIsReported) {
    TempDir dir;
    const std::string text = (dir.path / "x.mp4").string();
    std::ofstream(text) << "kein Film\n";
    for (const std::string& path : {text, (dir.path / "fehlt.mp4").string()}) {
        messages.clear();
        CChildView view(nullptr);
        bool failed = false, closed = false;
        view.SetFailureHandler([&] { failed = true; });
        view.SetCloseRequest([&] { closed = true; });
        view.SetLaunchedWithFile(true);
        EXPECT_FALSE(view.PlayFile(path));
        EXPECT_EQ(view.Graph(), nullptr);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(closed);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Die Datei " + path + " kann nicht abgespielt werden.");
    }
}

TEST_F(PlayerWindow, LaunchedWithAFileTheEndClosesTheFrame) {
    const std::string clip = Clip("silent.mp4");
    CChildView view(nullptr);
    view.resize(640, 400);
    view.show();
    std::atomic<int> closes{0};
    view.SetLaunchedWithFile(true);
    view.SetCloseRequest([&] { ++closes; });
    ASSERT_TRUE(view.PlayFile(clip));
    ASSERT_TRUE(WaitUntil([&] { return closes.load() > 0; }, 20000));
    EXPECT_EQ(closes.load(), 1);
    EXPECT_EQ(view.Graph(), nullptr);
    // The clip page is never drawn: the view stays black.
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(320, 100), QColor(Qt::black));
}

TEST_F(PlayerWindow, SolidPictureDrawsATranslucentPanel) {
    struct Case {
        unsigned colour;
        int alpha;
        QColor under, expected;
    };
    const Case cases[] = {
        {0x00000000, 32, Qt::white, QColor(223, 223, 223)},
        {0x00D48040, 148, Qt::black, QColor(0x40 * 148 / 255, 0x80 * 148 / 255, 0xD4 * 148 / 255)},
        {0x00FFD4D4, 255, Qt::black, QColor(0xD4, 0xD4, 0xFF)},
    };
    for (const Case& c : cases) {
        CAlphaBitmap solid;
        solid.MakeSolid(c.colour);
        EXPECT_TRUE(solid.HasAlpha());
        EXPECT_EQ(solid.Width(), 1);
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(c.under);
        {
            QPainter p(&img);
            solid.DrawStretched(p, c.alpha, {5, 5, 35, 15}, {0, 0, 1, 1});
        }
        for (QPoint at : {QPoint(5, 5), QPoint(20, 10), QPoint(34, 14)}) {
            const QColor got = img.pixelColor(at);
            EXPECT_NEAR(got.red(), c.expected.red(), 2) << std::hex << c.colour;
            EXPECT_NEAR(got.green(), c.expected.green(), 2) << std::hex << c.colour;
            EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << std::hex << c.colour;
        }
        EXPECT_EQ(img.pixelColor(4, 4), c.under);
        EXPECT_EQ(img.pixelColor(35, 15), c.under);
    }
}
