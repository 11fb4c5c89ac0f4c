// The main program's windows on the offscreen platform: the view over the fifteen devices, the
// task list with its keyed lines, the setup wizard hiding tabs, several error boxes at once and
// the about box's version text.
#include "ErrorDialog.h"
#include "QuenlixView.h"
#include "MissingProgram.h"
#include "SetupWizard.h"
#include "SplashScreen.h"
#include "StatusPanelLayout.h"
#include "TaskListDlg.h"

#include "devices/StandardDevices.h"
#include "engine/ITask.h"
#include "engine/QuenlixDoc.h"

#include "registry/ProfileSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics are gone by the time exit handlers would run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A task that runs for a given number of polls.
class StepTask : public ITask {
public:
    StepTask(std::string name, int polls) : m_name(std::move(name)), m_polls(polls) {}
    bool Start() override { return true; }
    void Stop() override {}
    bool Poll() override { return --m_polls > 0; }
    float GetProgress() override { return 0.5f; }
    std::string GetDisplayName() override { return "Transfiriendo " + m_name; }

private:
    std::string m_name;
    int m_polls;
};

CQuenlixDoc EmptyDoc() { return CQuenlixDoc([](CQuenlixDoc&, DeviceList&) {}); }

TEST(MainView, FifteenDevicesInTwoStripsAndTheButtonAt800) {
    App();
    auto doc = CreateQuenlixDoc();
    CQuenlixView view(*doc);
    view.resize(800, 600);
    view.show();
    EXPECT_EQ(view.SourceStrip().Tabs().size() + view.TargetStrip().Tabs().size(), 15u);
    EXPECT_EQ(view.SourceStrip().Tabs().size(), 6u);
    auto* button = view.findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(360, 260, 80, 80));
    EXPECT_TRUE(button->isEnabled()); // computer source and target are selected
    ASSERT_NE(view.GetSelectedSource(), nullptr);
    EXPECT_EQ(view.GetSelectedSource()->GetName(), "Mi PC");
}

TEST(SetupWizard, OkHidesTheUncheckedDevicesAndTheSelectionIsClamped) {
    App();
    auto doc = CreateQuenlixDoc();
    CQuenlixView view(*doc);
    view.resize(800, 600);
    // Select the last target, then hide four of the optional targets.
    const int targets = static_cast<int>(view.TargetStrip().Tabs().size());
    view.TargetStrip().SelectById(view.TargetStrip().Tabs().back().id);
    CSetupWizard wizard(&view);
    ASSERT_EQ(wizard.DeviceList()->count(), 5);
    for (int row = 1; row < 5; ++row)
        wizard.DeviceList()->item(row)->setCheckState(Qt::Unchecked);
    wizard.NtscButton()->setChecked(true);
    wizard.accept();
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    EXPECT_EQ(profile.GetProfileInt("Devices", "Apple iPod", 1), 0u);
    EXPECT_EQ(profile.GetProfileInt("Devices", "Quibbin", 0), 1u);
    EXPECT_EQ(profile.GetProfileString("Devices", "Video System", ""), "NTSC");
    view.BuildDeviceTabs();
    EXPECT_EQ(static_cast<int>(view.TargetStrip().Tabs().size()), targets - 4);
    EXPECT_TRUE(view.TargetStrip().HasSelection());
    EXPECT_NE(view.GetSelectedTarget(), nullptr);
}

TEST(SetupWizard, DescriptionsWrapInsideTheListWithoutSidewaysScrolling) {
    App();
    CSetupWizard wizard(nullptr);
    wizard.show();
    QCoreApplication::processEvents();
    QListWidget* list = wizard.DeviceList();
    const int room = list->viewport()->width();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    for (int row = 0; row < list->count(); ++row) {
        const QRect r = list->visualItemRect(list->item(row));
        EXPECT_LE(r.right(), room) << row;
        // A description longer than one line gets the lines it needs.
        const int textWidth = list->fontMetrics().horizontalAdvance(list->item(row)->text());
        if (textWidth > room - list->iconSize().width()) {
            EXPECT_GT(r.height(), list->fontMetrics().height() + 1) << row;
        }
    }
}

TEST(MissingProgram, AnAbsentCompanionIsNamedInTheNotice) {
    App();
    QWidget owner;
    const std::string empty = std::filesystem::temp_directory_path().string() + "/no-companions-here";
    std::filesystem::create_directories(empty);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (QLabel* label : dlg->findChildren<QLabel*>())
            shown += label->text();
        dlg->accept();
    });
    // No companion of that name listens and none is beside the program.
    const CompanionInfo absent{"Kelvory", "Kelvory-test-absent:{00000000-0000-0000-0000-000000000000}", true};
    EXPECT_FALSE(OpenCompanionOrTell(&owner, absent, "", empty));
    EXPECT_TRUE(shown.contains(QStringLiteral("No se ha encontrado Kelvory"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("§APPNAME§")));
    std::filesystem::remove_all(empty);
}

TEST(SetupWizard, LowerCaseNtscChecksPal) {
    App();
    registry::ProfileSettings("Castrona", "Sarvodan").WriteProfileString("Devices", "Video System", "ntsc");
    CSetupWizard wizard(nullptr);
    EXPECT_TRUE(wizard.PalButton()->isChecked());
}

TEST(TaskList, LinesKeepTheirTasksAndClosingModeEndsWhenIdle) {
    App();
    CQuenlixDoc doc = EmptyDoc();
    TaskList tasks;
    tasks.push_back(std::make_unique<StepTask>("a", 3));
    tasks.push_back(std::make_unique<StepTask>("b", 3));
    tasks.push_back(std::make_unique<StepTask>("c", 3));
    doc.QueueTasks(std::move(tasks));
    CTaskListDlg dlg(doc, true);
    dlg.Tick(); // lists three, starts one
    dlg.Tick(); // lists the two still pending
    ASSERT_EQ(dlg.List()->count(), 2);
    EXPECT_FALSE(dlg.CurrentTask()->text().isEmpty());
    EXPECT_EQ(dlg.Progress()->value(), 50);
    const QString second = dlg.List()->item(1)->text();
    dlg.List()->item(1)->setSelected(true);
    dlg.CancelSelectedTasks();
    ASSERT_EQ(doc.QueuedTaskCount(), 1u);
    EXPECT_NE(QString::fromStdString(doc.QueuedTasks().front()->GetDisplayName()), second);
    for (int i = 0; i < 20 && !doc.IsIdle(); ++i)
        dlg.Tick();
    dlg.Tick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(TaskList, WithoutClosingModeAnEmptyListStaysOpen) {
    App();
    CQuenlixDoc doc = EmptyDoc();
    CTaskListDlg dlg(doc, false);
    dlg.show();
    dlg.Tick();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.List()->count(), 0);
    EXPECT_TRUE(dlg.CurrentTask()->text().isEmpty());
}

TEST(ErrorDialog, SeveralBoxesAtOnceEachClosingOnItsOwn) {
    App();
    auto* first = new CErrorDialog("uno", nullptr);
    auto* second = new CErrorDialog("dos", nullptr);
    EXPECT_EQ(CErrorDialog::OpenCount(), 2);
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CErrorDialog::OpenCount(), 1);
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CErrorDialog::OpenCount(), 0);
}

TEST(AboutBox, VersionLine) {
    App();
    EXPECT_EQ(VersionText(1, 2, 3, 4).section('\n', 0, 0), QStringLiteral("Versión 1.2.3 (build 4)"));
    CSplashScreen about(false);
    EXPECT_TRUE(about.VersionLabel()->text().startsWith(QStringLiteral("Versión 1.0.0 (build ")));
}

} // namespace

#include "CloseAppDlg.h"
#include "PowerOffWaitDlg.h"

#include "system/PowerManager.h"

#include <QKeyEvent>

namespace {

class CountingPower : public sys::PowerManager {
public:
    HRESULT Inhibit(const std::string&, const std::string&, std::unique_ptr<sys::SleepInhibitor>& out,
                    std::string&) override {
        out.reset();
        return S_OK;
    }
    HRESULT PowerOff(std::string&) override {
        ++powerOffs;
        return S_OK;
    }
    int powerOffs = 0;
};

TEST(CloseAppDlg, AnswersAndEscape) {
    App();
    const struct {
        int checked;
        bool ok;
        int result;
    } cases[] = {
        {IDC_CLOSE_YES, true, IDC_CLOSE_YES},
        {IDC_CLOSE_POWEROFF, true, IDC_CLOSE_POWEROFF},
        {IDC_CLOSE_NO, true, IDC_CLOSE_NO},
        {IDC_CLOSE_YES, false, IDC_CLOSE_NO}, // Escape keeps the program running
    };
    for (const auto& c : cases) {
        CCloseAppDlg dlg(nullptr);
        EXPECT_TRUE(dlg.Button(IDC_CLOSE_NO)->isChecked());
        dlg.Button(c.checked)->setChecked(true);
        if (c.ok)
            dlg.accept();
        else
            dlg.reject();
        EXPECT_EQ(dlg.Result(), c.result);
    }
}

TEST(PowerOffWait, CountsDownOnlyOnceTheQueueIsIdleThenAsksOnce) {
    App();
    auto power = std::make_shared<CountingPower>();
    auto old = sys::SetPowerManager(power);
    CQuenlixDoc doc = EmptyDoc();
    TaskList tasks;
    tasks.push_back(std::make_unique<StepTask>("a", 2));
    doc.QueueTasks(std::move(tasks));
    CPowerOffWaitDlg wait(doc, 1, nullptr);
    wait.Tick();
    EXPECT_TRUE(wait.CountdownLabel()->text().isEmpty()); // a task is still queued
    bool idle = false;
    std::string text;
    float progress = 0;
    for (int i = 0; i < 5 && !doc.IsIdle(); ++i)
        doc.ProcessQueue(idle, text, progress);
    ASSERT_TRUE(doc.IsIdle());
    wait.Tick();
    EXPECT_FALSE(wait.CountdownLabel()->text().isEmpty());
    EXPECT_EQ(power->powerOffs, 0);
    wait.Tick();
    wait.Tick();
    EXPECT_EQ(power->powerOffs, 1);
    EXPECT_EQ(wait.result(), QDialog::Accepted);
    sys::SetPowerManager(old);
}

TEST(PowerOffWait, CancelNeverPowersOff) {
    App();
    auto power = std::make_shared<CountingPower>();
    auto old = sys::SetPowerManager(power);
    CQuenlixDoc doc = EmptyDoc();
    CPowerOffWaitDlg wait(doc, 1, nullptr);
    wait.Tick();
    wait.reject();
    EXPECT_EQ(wait.result(), QDialog::Rejected);
    EXPECT_EQ(power->powerOffs, 0);
    sys::SetPowerManager(old);
}

} // namespace

#include "CompanionLauncher.h"

#include "ui/qt/CompanionChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>

namespace {

// A running companion receives the path through its socket; nothing is started.
TEST(Companion, RunningOneReceivesThePath) {
    App();
    const CompanionInfo kTest{"CompanionStub", "Test:{00000000-0000-0000-0000-000000000001}", true};
    QLocalServer::removeServer(QString::fromStdString(ui::CompanionSocketName(kTest.windowClass)));
    QLocalServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(ui::CompanionSocketName(kTest.windowClass))));
    std::string received;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&, s] { received += s->readAll().toStdString(); });
        received += s->readAll().toStdString();
    });
    // The client blocks while writing, so it runs on its own thread.
    bool ok = false;
    std::atomic<bool> done{false};
    std::thread client([&] {
        ok = OpenCompanion(kTest, "/tmp/Castrona/New.xml", "/nonexistent");
        done = true;
    });
    for (int i = 0; i < 400 && (!done || received.find('\n') == std::string::npos); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(received, "/tmp/Castrona/New.xml\n");
}

// Not running: the program in the folder is started with the path, or an empty argument.
TEST(Companion, StartsTheProgramBesideWithOneArgument) {
    App();
    namespace fs = std::filesystem;
    const CompanionInfo kTest{"CompanionStub", "Test:{00000000-0000-0000-0000-000000000002}", true};
    char tmpl[] = "/tmp/companion-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    std::ofstream(dir / "CompanionStub") << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.args.tmp\"\n"
                                            "mv \"$0.args.tmp\" \"$0.args\"\n";
    fs::permissions(dir / "CompanionStub", fs::perms::owner_all);
    const struct {
        const char* path;
        const char* args;
    } cases[] = {{"/tmp/a b/New.xml", "1|/tmp/a b/New.xml|"}, {"", "1||"}};
    for (const auto& c : cases) {
        fs::remove(dir / "CompanionStub.args");
        ASSERT_TRUE(OpenCompanion(kTest, c.path, dir.string()));
        for (int i = 0; i < 300 && !fs::exists(dir / "CompanionStub.args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "CompanionStub.args");
        std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(got, c.args);
    }
    EXPECT_FALSE(OpenCompanion(kTest, "", (dir / "missing").string()));
    fs::remove_all(dir);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

#include "PropertiesDlg.h"

#include <QTreeWidget>

namespace {

TEST(PropertiesDlg, RowsInTheOrderSetAndTheLastValueWins) {
    App();
    CPropertiesDlg dlg(nullptr);
    dlg.SetProperty("Nombre", "a.mp4");
    dlg.SetProperty("Duración", "0:05");
    dlg.SetProperty("Nombre", "b.mp4");
    dlg.show();
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.List()->topLevelItem(0)->text(1), QStringLiteral("b.mp4"));
    EXPECT_EQ(dlg.List()->topLevelItem(1)->text(0), QStringLiteral("Duración"));
    EXPECT_EQ(dlg.List()->headerItem()->text(0), QStringLiteral("Nombre"));
    EXPECT_EQ(dlg.List()->headerItem()->text(1), QStringLiteral("Valor"));
}

} // namespace

#include "MainFrame.h"

#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "system/DeviceEventSource.h"
#include "system/DeviceNotifier.h"

namespace {

class SilentSource : public sys::DeviceEventSource {
public:
    HRESULT Start(Callback, std::string&) override { return S_OK; }
    void Stop() override {}
};

class NoticeLog : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override { codes.push_back(code); }
    std::vector<UINT> codes;
};

TEST(MainFrame, BlockDeviceArrivalAndRemovalReachTheDocument) {
    App();
    ASSERT_EQ(sys::DeviceNotifier::Instance().SetSource(std::make_unique<SilentSource>()), S_OK);
    CQuenlixDoc doc = EmptyDoc();
    NoticeLog log;
    doc.AddView(&log);
    {
        CMainFrame frame(doc);
        sys::DeviceNotifier::Instance().Dispatch("add", {{"DEVNAME", "sdz1"}});
        sys::DeviceNotifier::Instance().Dispatch("remove", {{"DEVNAME", "sdz1"}});
        for (int i = 0; i < 50 && log.codes.size() < 2; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    doc.RemoveView(&log);
    EXPECT_EQ(log.codes, (std::vector<UINT>{NOTIFY_DEVICE_ARRIVAL, NOTIFY_DEVICE_REMOVAL}));
}

} // namespace

namespace {

TEST(StatusText, OneRunningTransfer) {
    CQuenlixDoc doc = EmptyDoc();
    TaskList tasks;
    tasks.push_back(std::make_unique<StepTask>("x", 5));
    doc.QueueTasks(std::move(tasks));
    bool idle = true;
    std::string text;
    float progress = 0;
    doc.ProcessQueue(idle, text, progress); // starts it
    doc.ProcessQueue(idle, text, progress);
    EXPECT_FALSE(idle);
    EXPECT_EQ(text, "Queda(n) 1 transferencia(s)\nTransfiriendo x");
    const CStatusPanelLayout l = ComputeStatusPanelLayout({0, 560, 800, 600}, progress);
    EXPECT_EQ(l.fill.Width(), 99);
}

} // namespace

#include "DevicePageWnd.h"

#include "engine/BaseDevice.h"

#include <QPushButton>

namespace {

class CountingPage : public CDevicePageWnd {
public:
    explicit CountingPage(int* destroyed) : CDevicePageWnd(nullptr), m_destroyed(destroyed) {}
    ~CountingPage() override { ++*m_destroyed; }
    void OnFirstShow() override { ++fills; }
    int fills = 0;

private:
    int* m_destroyed;
};

TEST(DevicePage, AnchorsFirstShowAndKeys) {
    App();
    int destroyed = 0;
    CountingPage page(&destroyed);
    page.resize(200, 100);
    auto* button = new QPushButton(&page);
    button->setGeometry(150, 70, 40, 20);
    page.AddAnchor(button, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    page.resize(300, 200);
    page.show();
    EXPECT_EQ(button->geometry(), QRect(250, 170, 40, 20));
    EXPECT_EQ(page.fills, 1);
    page.hide();
    page.show();
    EXPECT_EQ(page.fills, 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &enter);
    QCoreApplication::sendEvent(&page, &escape);
    EXPECT_TRUE(enter.isAccepted() && escape.isAccepted());
    EXPECT_TRUE(page.isVisible());
}

TEST(DevicePage, TheViewShowsTheDevicesOwnPageAndLeavesItToTheDevice) {
    App();
    int destroyed = 0;
    auto doc = CreateQuenlixDoc();
    CBaseDevice* computer = doc->GetDevices().front().get();
    auto page = std::make_unique<CountingPage>(&destroyed);
    CountingPage* raw = page.get();
    computer->SetPage(std::move(page));
    {
        CQuenlixView view(*doc);
        view.resize(800, 600);
        view.show();
        EXPECT_EQ(raw->parentWidget(), &view);
        EXPECT_TRUE(raw->isVisible());
        EXPECT_EQ(raw->geometry(), QRect(20, 92, 328, 448));
        EXPECT_EQ(raw->fills, 1);
    }
    EXPECT_EQ(destroyed, 0);
    doc.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(DevicePage, AHiddenDevicesPageIsNeverFilled) {
    App();
    int destroyed = 0;
    auto doc = CreateQuenlixDoc();
    CBaseDevice* dvd = doc->GetDevices()[1].get();
    auto page = std::make_unique<CountingPage>(&destroyed);
    CountingPage* raw = page.get();
    dvd->SetPage(std::move(page));
    CQuenlixView view(*doc);
    view.resize(800, 600);
    view.show();
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(raw->fills, 0);
}

} // namespace

#include "ExProgressCtrl.h"

namespace {

TEST(ExProgressCtrl, FilledColumnsAndAnEmptyRange) {
    App();
    CExProgressCtrl bar;
    bar.resize(231, 21);
    bar.SetRange(0, 100);
    bar.SetPos(50);
    EXPECT_EQ(bar.FilledColumns(), 114);
    QImage shot = bar.grab().toImage();
    EXPECT_EQ(shot.width(), 231);
    bar.SetRange(7, 7);
    EXPECT_EQ(bar.FilledColumns(), 0);
    bar.grab(); // draws without dividing by the empty range
}

} // namespace

#include "HyperLink.h"
#include "MissingComponentDlg.h"

namespace {

TEST(HyperLink, TextWithoutTheSchemeAndOnlyWebAddressesOpen) {
    App();
    CMissingComponentDlg dlg("§APPNAME§ no ha podido localizar el codificador.", "http://www.example.org/codec", nullptr);
    EXPECT_EQ(dlg.Link()->text(), QStringLiteral("www.example.org/codec"));
    EXPECT_EQ(dlg.Link()->Target(), "http://www.example.org/codec");
    EXPECT_EQ(CHyperLink::FailureText(31),
              QStringLiteral("There is no application associated\nwith the given filename extension."));
    EXPECT_EQ(CHyperLink::FailureText(99), QStringLiteral("Unknown Error (99) occurred."));
}

} // namespace

#include <QMouseEvent>

#include <chrono>

namespace {

void RunLoopFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(StatusPanel, ShowsTheRunningTaskAndItsCancelButtonCancelsIt) {
    App();
    CQuenlixDoc doc = EmptyDoc();
    TaskList tasks;
    tasks.push_back(std::make_unique<StepTask>("x", 1000000));
    doc.QueueTasks(std::move(tasks));
    CQuenlixView view(doc);
    view.resize(800, 600);
    view.show();
    RunLoopFor(350); // the 100 ms timer starts the task and shows it
    ASSERT_TRUE(doc.HasCurrentTask());
    const QImage busy = view.grab().toImage();
    if (const char* keep = std::getenv("SARVODAN_TEST_SHOT"))
        busy.save(QString::fromLocal8Bit(keep));
    const CStatusPanelLayout l = ComputeStatusPanelLayout({0, 560, 800, 600}, 0.5f);
    const QColor cancelCentre = busy.pixelColor((l.cancel.left + l.cancel.right) / 2, l.cancel.top + 5);
    EXPECT_GT(cancelCentre.red(), cancelCentre.blue()); // the red cancel button is drawn
    const QPointF at((l.cancel.left + l.cancel.right) / 2.0, (l.cancel.top + l.cancel.bottom) / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    RunLoopFor(250);
    EXPECT_TRUE(doc.IsIdle());
}

} // namespace
