// Preview playback in the program's frame under the offscreen platform: play moves the cursor on
// the 20 ms timer and pictures reach the preview, pause keeps the cursor, Space after a pause only
// stops, and export is offered only while nothing plays; the timeline's transition and effects
// requests open their dialogs, whose OK is one undoable change.
#include "TestServers.h"
#include "EffectsDlg.h"
#include "MainFrame.h"
#include "TransitionChooser.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace fenmarrow;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "fenmarrow_playback_frame_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

} // namespace

TEST(PlaybackFrame, PlayPauseAndSpaceOnTheFrame) {
    ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so", "libWexbridge.so"}));
    ::setenv("FENMARROW_QUIET", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    App();
    CoInitialize(nullptr);
    const fs::path dir = fs::path(std::getenv("SUITE_TEST_DATA")) / "fenmarrow-playback-frame";
    fs::create_directories(dir);
    const std::string clip = (dir / "clip.wmv").string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=d=4:s=160x120:r=25 -c:v wmv2 -f asf '" + clip +
                           "'").c_str()),
              0);
    {
        CMainFrame frame;
        frame.resize(1000, 700);
        frame.show();
        ASSERT_TRUE(frame.OpenFile(clip));
        frame.UpdateCommands();
        EXPECT_TRUE(frame.Command(32849)->isEnabled()); // stopped with a clip: export is offered
        CVideoView& view = frame.View();
        frame.Command(32847)->trigger();
        ASSERT_TRUE(WaitFor([&] { return view.State().CursorPos() > 2'000'000; })); // the cursor follows
        frame.UpdateCommands();
        EXPECT_FALSE(frame.Command(32849)->isEnabled()); // not while playing
        auto* surface = frame.findChild<CPreviewSurface*>(QStringLiteral("preview"));
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(WaitFor([&] { return !surface->LastFrame().isNull(); }));
        EXPECT_EQ(surface->geometry(), view.PreviewRect());

        frame.Command(32846)->trigger(); // pause: the cursor stays where the picture stopped
        QTest::qWait(150);
        const LONGLONG paused = view.State().CursorPos();
        QTest::qWait(150);
        EXPECT_EQ(view.State().CursorPos(), paused);

        QTest::keyClick(&view, Qt::Key_Space); // counts as playing: only stops
        QTest::qWait(100);
        frame.UpdateCommands();
        EXPECT_TRUE(frame.Command(32849)->isEnabled());
        EXPECT_EQ(view.State().CursorPos(), paused);
        QTest::keyClick(&view, Qt::Key_Space); // stopped: plays from the cursor
        EXPECT_TRUE(WaitFor([&] { return view.State().CursorPos() > paused; }));
        frame.Command(32848)->trigger();
    }
    fs::remove_all(dir);
}

TEST(RequestDialogs, TransitionAndEffectsRequestsOpenTheirDialogs) {
    ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so", "libWexbridge.so", "libAudioEngineEffects.so"}));
    ::setenv("FENMARROW_QUIET", "1", 1);
    App();
    CoInitialize(nullptr);
    const fs::path dir = fs::path(std::getenv("SUITE_TEST_DATA")) / "fenmarrow-request-dialogs";
    fs::create_directories(dir);
    const std::string clip = (dir / "clip.wmv").string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=d=2:s=64x48:r=10 -c:v wmv2 -f asf '" + clip +
                           "'").c_str()),
              0);
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenFile(clip));
    ITimeline* timeline = frame.Document().GetTimeline();
    ComPtr<ITimelineTrack> video, audio;
    timeline->GetTrack(0, video.GetAddressOf());
    timeline->GetTrack(1, audio.GetAddressOf());
    ULONGLONG handle = 0;
    video->GetFirstHandle(&handle);
    ComPtr<ITimelineSource> source;
    video->GetClipSource(handle, source.GetAddressOf());
    // The dialog that opens is answered as a user would.
    std::string title;
    QTimer poll;
    std::function<void(QDialog*)> act;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && act) {
            title = d->windowTitle().toStdString();
            auto once = std::move(act);
            act = nullptr;
            once(d);
        }
    });
    poll.start(20);
    auto answer = [&act](std::function<void(QDialog*)> a) { act = std::move(a); };
    answer([](QDialog* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("1062"));
        list->setCurrentRow(TransitionRow(5));
        d->accept();
    });
    timeline->SendCoreNotification(CORENOTIFY_TRANSITION_REQUEST, source.Get());
    ASSERT_TRUE(WaitFor([&] { return !title.empty(); }));
    EXPECT_EQ(title, "Explorador de efectos de transiciones");
    EXPECT_EQ(ClipTransition(source.Get()), 5);
    EXPECT_TRUE(frame.Document().CanUndo());

    title.clear();
    answer([](QDialog* d) {
        auto* chain = static_cast<CEffectsDlg*>(d);
        chain->AvailableList()->setCurrentRow(3);
        chain->OnAdd();
        d->accept();
    });
    timeline->SendCoreNotification(CORENOTIFY_EFFECTS_REQUEST, audio.Get());
    ASSERT_TRUE(WaitFor([&] { return !title.empty(); }));
    EXPECT_EQ(title, "Editar efectos");
    std::vector<BYTE> value;
    ASSERT_TRUE(GetEffectChainValue(audio.Get(), value));
    EXPECT_EQ(value.size(), 4u + 20 + 26);
    fs::remove_all(dir);
}
