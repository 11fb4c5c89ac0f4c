// The program under the offscreen platform: the command line, the view's layout, the frame's
// bars and commands, opening files (directly and through the companion channel) and the Delete
// key's undoable removal.
#include "TestServers.h"
#include "CommandLine.h"
#include "FenmarrowApp.h"

#include "activex/qt/ControlSite.h"
#include "com/Com.h"
#include "ui/qt/CompanionChannel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QToolBar>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace fenmarrow;

namespace {

// The channel's socket lives in the temporary folder: a private one keeps other runs apart
// (short, for the socket path's length limit).
struct PrivateTmpDir {
    std::string old, own;
    bool had;
    PrivateTmpDir() : had(std::getenv("TMPDIR") != nullptr) {
        if (had)
            old = std::getenv("TMPDIR");
        char name[] = "/tmp/fmXXXXXX";
        own = ::mkdtemp(name) ? name : "/tmp";
        ::setenv("TMPDIR", own.c_str(), 1);
    }
    ~PrivateTmpDir() {
        if (had)
            ::setenv("TMPDIR", old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        if (own != "/tmp")
            fs::remove_all(own, ec);
    }
};

QApplication& App() {
    static int argc = 1;
    static char name[] = "fenmarrow_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so", "libcontrols.so"}));
        ::setenv("FENMARROW_QUIET", "1", 1);
        App();
        CoInitialize(nullptr);
    }
    fs::path Scratch() {
        fs::path dir = fs::path(std::getenv("SUITE_TEST_DATA")) /
                       ("fenmarrow-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
    static std::string Wmv(const fs::path& dir) {
        const fs::path p = dir / "clip.wmv";
        const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i testsrc=d=2:s=64x48:r=10 -c:v wmv2 -f asf '" +
                                p.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return p.string();
    }
    static long Clips(CVideoDoc& doc, long track) {
        ComPtr<ITimelineTrack> t;
        doc.GetTimeline()->GetTrack(track, t.GetAddressOf());
        long n = -1;
        t->GetClipCount(&n);
        return n;
    }
};

TEST(CommandLineTest, FlagsFilesAndEmptyArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::size_t flags;
    };
    const Case cases[] = {
        {{}, "", 0},
        {{""}, "", 0},
        {{"/home/ana/clip.wmv"}, "/home/ana/clip.wmv", 0},
        {{"-nosplash", "/p/a.vid"}, "/p/a.vid", 1},
        {{"--", "-odd name.vid"}, "-odd name.vid", 0},
        {{"-", "x.vid"}, "-", 0},
        {{"", "b.vid", "c.vid"}, "b.vid", 0},
    };
    for (const Case& c : cases) {
        const CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.file, c.file);
        EXPECT_EQ(cl.flags.size(), c.flags);
    }
}

TEST(ViewLayoutTest, PanesFollowTheClientSize) {
    const ViewLayout l = LayOutView(1000, 700, 40, 16);
    EXPECT_EQ(l.multitrack, QRect(210, 30, 780, 380));
    EXPECT_EQ(l.rack, QRect(10, 30, 200, 380));
    EXPECT_EQ(l.ruler, QRect(210, 10, 764, 20));
    EXPECT_EQ(l.browser, QRect(10, 420, 660, 230));
    EXPECT_EQ(l.preview.topLeft(), QPoint(680, 420));
    EXPECT_EQ(l.preview.right() + 1, 990);
    EXPECT_EQ(l.preview.bottom() + 1, 650);
}

TEST_F(FrameTest, StatusBarItemTogglesTheTransportToolbar) {
    CMainFrame frame;
    frame.Document().OnNewDocument();
    frame.show();
    QAction* item = frame.Command(59393);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Barra de &estado"));
    EXPECT_FALSE(frame.TransportBar()->isHidden());
    item->trigger();
    EXPECT_TRUE(frame.TransportBar()->isHidden());
    EXPECT_FALSE(frame.StandardBar()->isHidden());
    item->trigger();
    EXPECT_FALSE(frame.TransportBar()->isHidden());
    EXPECT_EQ(frame.StandardBar()->actions().size(), 15);
    EXPECT_EQ(frame.TransportBar()->actions().size(), 6);
}

TEST_F(FrameTest, OpeningAClipMakesAnUntitledProjectWithUndo) {
    const fs::path dir = Scratch();
    CMainFrame frame;
    frame.Document().OnNewDocument();
    frame.UpdateCommands();
    EXPECT_FALSE(frame.Command(57643)->isEnabled());
    ASSERT_TRUE(frame.OpenFile(Wmv(dir)));
    EXPECT_EQ(Clips(frame.Document(), 0), 1);
    EXPECT_TRUE(frame.Document().GetPathName().empty());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Ormsley - Fenmarrow"));
    EXPECT_TRUE(frame.Command(57643)->isEnabled());
    EXPECT_FALSE(frame.Command(57644)->isEnabled());
    frame.Command(57643)->trigger();
    EXPECT_EQ(Clips(frame.Document(), 0), 0);
    frame.Document().SetModifiedFlag(false);
    EXPECT_FALSE(frame.OpenFile((dir / "missing.wmv").string()));
}

TEST_F(FrameTest, TheCompanionChannelOpensTheHandedPath) {
    const fs::path dir = Scratch();
    const std::string project = (dir / "p.vid").string();
    {
        CVideoDoc doc([](const std::string&) {});
        doc.OnNewDocument();
        ASSERT_TRUE(doc.OnSaveDocument(project));
    }
    PrivateTmpDir tmp;
    CMainFrame frame;
    frame.Document().OnNewDocument();
    ASSERT_TRUE(frame.Listen());
    EXPECT_TRUE(ui::CompanionListening(kWindowClass));
    // The sender blocks until the line is written; the frame reads it on its event loop.
    ASSERT_TRUE(ui::SendToRunningCompanion(kWindowClass, project, 2000));
    QElapsedTimer t;
    t.start();
    while (frame.Document().GetPathName() != project && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(frame.Document().GetPathName(), project);
}

TEST_F(FrameTest, DeleteKeyRemovesTheSelectionUndoably) {
    const fs::path dir = Scratch();
    CMainFrame frame;
    frame.Document().OnNewDocument();
    ASSERT_TRUE(frame.OpenFile(Wmv(dir)));
    frame.Document().SetModifiedFlag(false);
    CVideoView& view = frame.View();
    // The multitrack control removes the clips itself, inside its own "Eliminar" change.
    EXPECT_TRUE(view.HasMultitrackControl());
    ComPtr<ITimelineTrack> t;
    frame.Document().GetTimeline()->GetTrack(0, t.GetAddressOf());
    ULONGLONG h = 0;
    t->GetFirstHandle(&h);
    view.State().SetSelected({h});
    EXPECT_EQ(view.State().Selected(), std::vector<ULONGLONG>{h});
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&view, &del);
    EXPECT_EQ(Clips(frame.Document(), 0), 0);
    EXPECT_TRUE(frame.Document().IsModified());
    frame.Document().OnEditUndo();
    EXPECT_EQ(Clips(frame.Document(), 0), 1);
}

// The view hosts the real multitrack control and rack: seven strips beside the seven rows, the
// knob's gain stored on its track and marking the document modified, the record and effects
// buttons reaching the view's requests with their track.
TEST_F(FrameTest, TheRackShowsSevenStripsThatDriveTheirTracks) {
    CMainFrame frame;
    frame.Document().OnNewDocument();
    frame.resize(1200, 900);
    frame.show();
    QApplication::processEvents();
    CVideoView& view = frame.View();
    ASSERT_TRUE(view.HasMultitrackControl());
    const QList<QWidget*> strips = view.RackPane()->findChildren<QWidget*>(QStringLiteral("strip"));
    ASSERT_EQ(strips.size(), 7);
    int top = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(strips[i]->geometry(), QRect(0, top, view.RackPane()->width(), i == 0 ? 120 : 60)) << i;
        top += i == 0 ? 120 : 60;
    }
    auto control = [&](int strip, int id) -> ax::ControlSite* {
        for (QWidget* w : strips[strip]->findChildren<QWidget*>())
            if (auto* site = dynamic_cast<ax::ControlSite*>(w); site && site->ControlId() == id)
                return site;
        return nullptr;
    };
    EXPECT_TRUE(control(0, 208)->isHidden());
    EXPECT_FALSE(control(3, 208)->isHidden());
    ASSERT_FALSE(frame.Document().IsModified());
    VARIANT position;
    position.vt = VT_I4;
    position.lVal = -6;
    DISPPARAMS knobArgs{&position, nullptr, 1, 0};
    control(2, 203)->DeliverEvent(1, knobArgs);
    ComPtr<ITimelineTrack> track;
    frame.Document().GetTimeline()->GetTrack(2, track.GetAddressOf());
    float gain = 0;
    ASSERT_EQ(track->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), sizeof gain), S_OK);
    EXPECT_NEAR(gain, 0.501187f, 1e-5);
    EXPECT_TRUE(frame.Document().IsModified());
    EXPECT_FALSE(frame.Document().CanUndo());
    std::vector<std::pair<char, ITimelineTrack*>> requests;
    view.onRecordRequest = [&](ITimelineTrack* t) { requests.emplace_back('r', t); };
    view.onEffectsRequest = [&](ITimelineTrack* t) { requests.emplace_back('e', t); };
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    control(4, 208)->DeliverEvent(1, none);
    control(5, 207)->DeliverEvent(1, none);
    ComPtr<ITimelineTrack> t4, t5;
    frame.Document().GetTimeline()->GetTrack(4, t4.GetAddressOf());
    frame.Document().GetTimeline()->GetTrack(5, t5.GetAddressOf());
    EXPECT_EQ(requests, (std::vector<std::pair<char, ITimelineTrack*>>{{'r', t4.Get()}, {'e', t5.Get()}}));
    // A new document reloads the tracks: the rack is built again, still seven strips.
    frame.Document().SetModifiedFlag(false);
    frame.Document().OnNewDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.RackPane()->findChildren<QWidget*>(QStringLiteral("strip")).size(), 7);
}

TEST_F(FrameTest, GainChangesMarkTheDocumentModified) {
    CMainFrame frame;
    frame.Document().OnNewDocument();
    ASSERT_FALSE(frame.Document().IsModified());
    frame.Document().GetTimeline()->SendCoreNotification(CORENOTIFY_GAIN_CHANGED, nullptr);
    EXPECT_TRUE(frame.Document().IsModified());
    EXPECT_FALSE(frame.Document().CanUndo()) << "a gain change takes no snapshot";
}

TEST_F(FrameTest, StartUpOpensTheCommandLineFileOrFails) {
    const fs::path dir = Scratch();
    struct Case {
        std::vector<std::string> args;
        int status;
        long clips;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"-flag", "--", Wmv(dir)}, 0, 1},
        {{(dir / "missing.wmv").string()}, 1, -1},
        {{(dir / "nothing.vid").string()}, 1, -1},
    };
    for (const Case& c : cases) {
        // A socket folder of its own per case: the instance of the case before may still be
        // listening while it goes, and must not be taken for a running program.
        PrivateTmpDir tmp;
        CFenmarrowApp app;
        EXPECT_EQ(app.InitInstance(c.args), c.status);
        EXPECT_FALSE(app.HandedOver());
        if (c.status == 0) {
            ASSERT_NE(app.Frame(), nullptr);
            EXPECT_EQ(Clips(app.Frame()->Document(), 0), c.clips);
        }
    }
}

} // namespace
