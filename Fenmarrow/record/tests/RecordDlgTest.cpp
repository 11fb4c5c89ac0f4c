// The recording dialogs under the offscreen platform. The format dialog: its values shown and taken
// back (resolution "32 (IEEE)" as 32 bits, mono and stereo), a sample rate outside 1-512000
// refused. The record request as the user goes through it, with the registered engine, recorder and
// writer and a lavfi input: the meters move before the record button and the time after it;
// "Conservar" inserts the clip at the cursor as an undoable change, "Descartar" inserts nothing and
// leaves the target as it was, an input that cannot be opened shows string 150 and inserts
// nothing; and the recording dialog closes after 2 s with a message when the input does not
// answer, whichever button was pressed. WAV files are checked with soxi.
#include "TestServers.h"
#include "RecordDlg.h"
#include "RecordStubs.h"

#include "FixtureFiles.h"
#include "NotifySink.h"
#include "VideoDoc.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "registry/ProfileSettings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace fenmarrow;
using namespace recordtest;
namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "record_dialogs";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::string Soxi(const std::string& flag, const std::string& path) {
    std::string out = suitetest::CommandOutput("soxi " + flag + " '" + path + "' 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Runs the steps on the modal windows as they open: each step gets the active modal window every
// 10 ms until it answers true. Buttons are pressed through the event queue, so that a window a
// press opens is answered by the next step.
class Driver {
public:
    using Step = std::function<bool(QWidget*)>;
    explicit Driver(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && next_ < steps_.size() && steps_[next_](w))
                ++next_;
        });
        poll_.start(10);
    }
    std::size_t Done() const { return next_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer poll_;
};

void Press(QAbstractButton* b) {
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
}

QAbstractButton* ButtonNamed(QWidget* w, const QString& text) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

int Meter(QWidget* w, const char* id) {
    auto* m = w->findChild<QProgressBar*>(QString::fromLatin1(id));
    return m ? m->value() : 1;
}

QString Elapsed(QWidget* w) {
    auto* l = w->findChild<QLabel*>(QStringLiteral("1068"));
    return l ? l->text() : QString();
}

// "Aceptar" in the format dialog with the target and 48000 Hz, 24 bits, mono.
Driver::Step AcceptFormat(const std::string& target) {
    return [target](QWidget* w) {
        auto* dlg = dynamic_cast<CFormatDlg*>(w);
        if (!dlg)
            return false;
        dlg->TargetEdit()->setText(QString::fromStdString(target));
        dlg->RateEdit()->setText(QStringLiteral("48000"));
        dlg->ResolutionList()->setCurrentIndex(2);
        ButtonNamed(dlg, QStringLiteral("Grabación mono"))->click();
        Press(ButtonNamed(dlg, QStringLiteral("Aceptar")));
        return true;
    };
}

// Answers a message box with `text` (its words are kept in `shown`).
Driver::Step AnswerMessage(QString* shown) {
    return [shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return false;
        *shown = box->text();
        Press(box->button(QMessageBox::Ok));
        return true;
    };
}

// A new project with its seven tracks, the engine, recorder and writer registered, the input set
// as the "RecordInput" setting, and a private home folder (the music folder is made there).
class RecordRequest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        CoInitialize(nullptr);
        dir = fs::temp_directory_path() / ("record-dlg-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so", "libSuiteAudioEngine.so", "libAudioEngineRecord.so"}));
        doc = std::make_unique<CVideoDoc>([](const std::string&) {});
        ASSERT_TRUE(doc->OnNewDocument());
        ASSERT_EQ(doc->GetTimeline()->GetTrack(2, track.GetAddressOf()), S_OK);
        sink = core::MakeCom<CNotifySink>();
        sink->SetHandler([this](long id, IUnknown*) { // an undoable change takes its snapshot, as in the view
            ids.push_back(id);
            if (id == CORENOTIFY_STORE_UNDO)
                doc->PushUndoSnapshot();
        });
        doc->GetTimeline()->AddNotifySink(sink.Get());
    }
    void TearDown() override {
        if (doc)
            doc->GetTimeline()->RemoveNotifySink(sink.Get());
        track.Reset();
        doc.reset();
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        fs::remove_all(dir);
    }
    static void SetInput(const std::string& input) {
        registry::ProfileSettings("Pellix", "Fenmarrow").WriteProfileString("RecordFormatDlg", "RecordInput", input);
    }
    long Clips() const {
        long n = -1;
        track->GetClipCount(&n);
        return n;
    }
    // No file but those the test made is left in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file())
                names.push_back(e.path().filename().string());
        return names;
    }

    static constexpr LONGLONG kCursor = 15'000'000; // 1.5 s
    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::unique_ptr<CVideoDoc> doc;
    ComPtr<ITimelineTrack> track;
    ComPtr<CNotifySink> sink;
    std::vector<long> ids; // the notifications of the project timeline
};

} // namespace

TEST(FormatDlg, ValuesShownAndTaken) {
    App();
    CFormatDlg dlg(RecordFormat{"/m/Recording3.wav", 44100, 16, 2}, nullptr);
    dlg.quiet = true;
    EXPECT_EQ(dlg.TargetEdit()->text(), QStringLiteral("/m/Recording3.wav"));
    EXPECT_EQ(dlg.ResolutionList()->currentText(), QStringLiteral("16"));
    EXPECT_TRUE(dlg.StereoButton()->isChecked());
    for (const char* bad : {"0", "512001", "abc"}) {
        SCOPED_TRACE(bad);
        dlg.RateEdit()->setText(QString::fromUtf8(bad));
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_NE(dlg.Refusal().find("entre 1 y 512000"), std::string::npos);
    }
    dlg.RateEdit()->setText(QStringLiteral("48000"));
    dlg.ResolutionList()->setCurrentIndex(3);
    dlg.findChildren<QRadioButton*>().front()->setChecked(true); // "Grabación mono"
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Format().sampleRate, 48000);
    EXPECT_EQ(dlg.Format().bits, 32);
    EXPECT_EQ(dlg.Format().channels, 1);
}

TEST_F(RecordRequest, KeptRecordingBecomesAnUndoableClipAtTheCursor) {
    SetInput("lavfi:sine=frequency=1000:sample_rate=48000"); // peak 1/8: -18 dB
    const std::string target = (dir / "kept.wav").string();
    int waitingMeter0 = 1, waitingMeter1 = 1, keptMeter = 1;
    QString waitingTime, keptTime;
    bool keepBeforeRecord = true;
    Driver driver({AcceptFormat(target),
                   [&](QWidget* w) { // waiting: the meters run, nothing is recorded yet
                       auto* dlg = dynamic_cast<CRecordDlg*>(w);
                       if (!dlg || Meter(w, "1070") == -100)
                           return false;
                       waitingMeter0 = Meter(w, "1070");
                       waitingMeter1 = Meter(w, "1067");
                       waitingTime = Elapsed(w);
                       keepBeforeRecord = dlg->KeepButton()->isEnabled();
                       Press(w->findChild<QPushButton*>(QStringLiteral("1073")));
                       return true;
                   },
                   [&](QWidget* w) { // recording: the time moves; then "Conservar"
                       auto* dlg = dynamic_cast<CRecordDlg*>(w);
                       if (!dlg || !dlg->KeepButton()->isEnabled() || Elapsed(w) < QStringLiteral("00:00:00:500"))
                           return false;
                       keptMeter = Meter(w, "1070");
                       keptTime = Elapsed(w);
                       Press(dlg->KeepButton());
                       return true;
                   }});
    RunRecordRequest(doc->GetTimeline(), track.Get(), kCursor, nullptr);
    ASSERT_EQ(driver.Done(), 3u);
    EXPECT_EQ(waitingMeter0, -18);
    EXPECT_EQ(waitingMeter1, -18); // mono: both meters show channel 0
    EXPECT_EQ(waitingTime, QStringLiteral("00:00:00:000"));
    EXPECT_FALSE(keepBeforeRecord);
    EXPECT_EQ(keptMeter, -18);
    EXPECT_GE(keptTime, QStringLiteral("00:00:00:500"));

    EXPECT_EQ(Soxi("-r", target), "48000");
    EXPECT_EQ(Soxi("-c", target), "1");
    EXPECT_EQ(Soxi("-b", target), "24");
    const long long frames = std::atoll(Soxi("-s", target).c_str());
    EXPECT_GE(frames, 24000);
    ASSERT_EQ(Clips(), 1);
    ULONGLONG handle = 0;
    track->GetFirstHandle(&handle);
    LONGLONG begin = 0, end = 0;
    track->GetClipBounds(handle, &begin, &end);
    EXPECT_EQ(begin, kCursor);
    EXPECT_NEAR(double(end - begin), double(frames) * 1e7 / 48000, 1e7 / 48000 * 2); // the clip holds the file
    ComPtr<ITimelineSource> source;
    track->GetClipSource(handle, source.GetAddressOf());
    core::Bstr path;
    ASSERT_TRUE(source);
    source->GetSourceFilename(&path);
    EXPECT_EQ(core::BstrToUtf8(path), target);
    EXPECT_EQ(Files(), std::vector<std::string>{"kept.wav"});

    EXPECT_EQ(ids, (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));
    ASSERT_TRUE(doc->CanUndo());
    doc->OnEditUndo();
    ComPtr<ITimelineTrack> undone;
    doc->GetTimeline()->GetTrack(2, undone.GetAddressOf());
    long after = -1;
    undone->GetClipCount(&after);
    EXPECT_EQ(after, 0);
}

// "Descartar" after some recording: nothing is inserted and the target is as it was before (no
// file, or the file that was there).
TEST_F(RecordRequest, DiscardedRecordingLeavesNoClipAndTheTargetAsItWas) {
    SetInput("lavfi:sine=frequency=1000:sample_rate=48000");
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed);
        const std::string target = (dir / (existed ? "old.wav" : "new.wav")).string();
        if (existed) {
            ASSERT_EQ(std::system(("sox -n -r 8000 -c 2 '" + target + "' synth 1 sine 300").c_str()), 0);
        }
        Driver driver({AcceptFormat(target),
                       [&](QWidget* w) {
                           if (!dynamic_cast<CRecordDlg*>(w))
                               return false;
                           Press(w->findChild<QPushButton*>(QStringLiteral("1073")));
                           return true;
                       },
                       [&](QWidget* w) {
                           if (!dynamic_cast<CRecordDlg*>(w) || Elapsed(w) < QStringLiteral("00:00:00:300"))
                               return false;
                           Press(ButtonNamed(w, QStringLiteral("Descartar")));
                           return true;
                       }});
        RunRecordRequest(doc->GetTimeline(), track.Get(), kCursor, nullptr);
        ASSERT_EQ(driver.Done(), 3u);
        EXPECT_EQ(Clips(), 0);
        EXPECT_TRUE(ids.empty());
        if (existed) {
            EXPECT_EQ(Soxi("-r", target), "8000");
            EXPECT_EQ(Soxi("-s", target), "8000");
            EXPECT_EQ(Files(), std::vector<std::string>{"old.wav"});
        } else {
            EXPECT_TRUE(Files().empty());
        }
    }
}

TEST_F(RecordRequest, InputThatCannotBeOpenedShowsTheMessageAndInsertsNothing) {
    for (const char* input : {"nada:x", "file:/no/such.wav", "v4l2:/dev/video0", "lavfi:testsrc"}) {
        SCOPED_TRACE(input);
        SetInput(input);
        QString shown;
        Driver driver({AcceptFormat((dir / "failed.wav").string()), AnswerMessage(&shown)});
        RunRecordRequest(doc->GetTimeline(), track.Get(), kCursor, nullptr);
        EXPECT_EQ(driver.Done(), 2u);
        EXPECT_EQ(shown, QStringLiteral("Se produjo un error al abrir el dispositivo de grabación"));
        EXPECT_EQ(Clips(), 0);
        EXPECT_TRUE(ids.empty());
        EXPECT_TRUE(Files().empty());
    }
}

// An input whose read does not return: either button closes the dialog after 2 s with a message,
// while the read is still held, and nothing is kept.
TEST(RecordDlg, ClosesWithoutWaitingForAStuckInput) {
    App();
    for (const char* button : {"Conservar", "Descartar"}) {
        SCOPED_TRACE(button);
        std::atomic<bool> gone{false};
        auto device = core::MakeCom<CollectingDevice>();
        QString shown;
        bool heldWhenClosed = false;
        int result = -1;
        {
            auto recorder = core::MakeCom<StubRecorder>();
            recorder->gone = &gone;
            ComPtr<StubRecorder> stuck = recorder;
            {
                CRecordDlg dlg(device.Get(), RecordFormat{"x.wav", 44100, 16, 2}, nullptr, Maker(recorder));
                Driver driver({[&](QWidget* w) {
                                   if (w != &dlg || device->blocks == 0)
                                       return false;
                                   stuck->held = true; // the next read does not return
                                   Press(w->findChild<QPushButton*>(QStringLiteral("1073")));
                                   return true;
                               },
                               [&](QWidget* w) {
                                   if (w != &dlg || !dlg.KeepButton()->isEnabled())
                                       return false;
                                   Press(ButtonNamed(w, QString::fromUtf8(button)));
                                   return true;
                               },
                               AnswerMessage(&shown)});
                dlg.OnRecord(); // blocks reach the device from the start
                result = dlg.exec();
                heldWhenClosed = stuck->held && stuck->reading;
                EXPECT_EQ(driver.Done(), 3u);
            }
            stuck->held = false; // the read returns; the thread ends on its own
        }
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_TRUE(heldWhenClosed);
        EXPECT_NE(shown.indexOf(QStringLiteral("no ha terminado a tiempo")), -1) << shown.toStdString();
        WaitFor([&] { return gone.load(); });
        EXPECT_TRUE(gone);
    }
}
