// The update check at start-up against a python3 server on 127.0.0.1 that counts its requests:
// a newer build in a signed description opens the update dialog (whose download verifies with the
// trusted key), an equal build shows nothing, a key in the user's settings is never trusted, and
// the check switched off or an empty server address make no request at all. The test programs'
// trusted key comes from SUITE_UPDATE_TEST_KEY, which only their build of the key honours.
#include "StartupUpdate.h"

#include "ui/UpdateDlg.h"

#include "registry/ProfileSettings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "UpdateServerHelper.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_app_update_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

using updatetest::ReadFile;
using updatetest::Sh;

class StartupUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        const char* base = std::getenv("SUITE_TEST_DATA");
        dir_ = std::string(base ? base : "/tmp") + "/startup-update-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = dir_ + "/www";
        ASSERT_TRUE(updatetest::PrepareSignedSetup(dir_));
        portFile_ = dir_ + "/port";
        base_ = updatetest::StartServer(UPDATE_SERVER_SCRIPT, dir_, root_);
        ASSERT_FALSE(base_.empty());
        setenv("SUITE_UPDATE_TEST_KEY", (dir_ + "/pub.pem").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SUITE_UPDATE_TEST_KEY");
        updatetest::StopServer(dir_);
    }
    void Offer(int build) { ASSERT_TRUE(updatetest::OfferBuild(dir_, root_, build, base_ + "/setup.bin")); }
    // The settings the program reads at start-up.
    void Configure(const std::string& server, int check = -1) {
        registry::ProfileSettings profile("Castrona", "Sarvodan");
        profile.WriteProfileString("General", "UpdateServer", server);
        profile.WriteProfileString("General", "UpdatePublicKey", ReadFile(dir_ + "/pub.pem"));
        if (check >= 0)
            profile.WriteProfileInt("General", "UpdateCheck", check);
    }
    CStartupUpdate::Options Options(int runningBuild) {
        CStartupUpdate::Options o;
        o.runningBuild = runningBuild;
        o.language = "US";
        o.limits = update::FetchLimits{5, 20, 1 << 20, {}};
        o.download.tempFolder = dir_ + "/tmp";
        o.download.limits = update::FetchLimits{5, 20, 1 << 20, {}};
        return o;
    }
    bool Start(CStartupUpdate& check, int runningBuild) {
        return check.Start(ReadStartupUpdateSettings(registry::ProfileSettings("Castrona", "Sarvodan")),
                           Options(runningBuild));
    }
    static void RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Lets the event loop run a while, for a check that should not happen.
    static void Idle() {
        RunUntil([start = std::chrono::steady_clock::now()] {
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
        });
    }
    int Requests() {
        const std::string log = ReadFile(portFile_ + ".requests");
        int n = 0;
        for (char c : log)
            n += c == '\n';
        return n;
    }

    std::string dir_, root_, base_, portFile_;
};

TEST_F(StartupUpdateTest, SettingsDefaultToCheckingWithoutAServer) {
    const StartupUpdateSettings s = ReadStartupUpdateSettings(registry::ProfileSettings("Castrona", "Sarvodan"));
    EXPECT_TRUE(s.check);
    EXPECT_EQ(s.server, "");
}

TEST_F(StartupUpdateTest, AKeyInTheUsersSettingsIsNeverTrusted) {
    // The description is signed with a key the program does not hold; the same key in the
    // user's settings (where anything running as the user can write) changes nothing.
    unsetenv("SUITE_UPDATE_TEST_KEY");
    Offer(99);
    Configure(base_);
    QWidget window;
    CStartupUpdate check(&window);
    ASSERT_TRUE(Start(check, 5));
    RunUntil([&] { return check.Finished(); });
    ASSERT_TRUE(check.Finished());
    EXPECT_EQ(check.Result(), update::UpdateCheckResult::Untrusted);
    EXPECT_EQ(check.Shown(), nullptr);
    EXPECT_EQ(ReadFile(portFile_ + ".requests"), "/sarvodan1.xml\n/sarvodan1.xml.sig\n");
}

TEST_F(StartupUpdateTest, ANewerBuildShowsTheDialog) {
    Offer(99);
    Configure(base_);
    QWidget window;
    window.show();
    CStartupUpdate check(&window);
    ASSERT_TRUE(Start(check, 5));
    // The check does not hold up the caller: nothing is shown before the event loop runs.
    EXPECT_EQ(check.Shown(), nullptr);
    RunUntil([&] { return check.Finished(); });
    ASSERT_TRUE(check.Finished());
    EXPECT_EQ(check.Result(), update::UpdateCheckResult::Newer);
    auto* dlg = dynamic_cast<CUpdateDlg*>(check.Shown());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Notificación de actualización"));
    EXPECT_EQ(dlg->parentWidget(), &window);
    EXPECT_EQ(ReadFile(portFile_ + ".requests"), "/sarvodan1.xml\n/sarvodan1.xml.sig\n");
    // The download verifies against the trusted key.
    QTest::mouseClick(dlg->DownloadButton(), Qt::LeftButton);
    RunUntil([&] {
        return dlg->GetPhase() != CUpdateDlg::Phase::Downloading && dlg->GetPhase() != CUpdateDlg::Phase::Offering;
    });
    EXPECT_EQ(dlg->GetPhase(), CUpdateDlg::Phase::Finished);
    EXPECT_TRUE(ReadFile(dlg->SetupPath()) == ReadFile(root_ + "/setup.bin"));
}

TEST_F(StartupUpdateTest, AnEqualBuildShowsNothing) {
    Offer(5);
    Configure(base_);
    QWidget window;
    CStartupUpdate check(&window);
    ASSERT_TRUE(Start(check, 5));
    RunUntil([&] { return check.Finished(); });
    ASSERT_TRUE(check.Finished());
    EXPECT_EQ(check.Result(), update::UpdateCheckResult::NotNewer);
    EXPECT_EQ(check.Shown(), nullptr);
    EXPECT_EQ(Requests(), 2);
}

TEST_F(StartupUpdateTest, TheCheckSwitchedOffShowsNothingAndAsksNothing) {
    Offer(99);
    Configure(base_, 0);
    QWidget window;
    CStartupUpdate check(&window);
    EXPECT_FALSE(Start(check, 5));
    Idle();
    EXPECT_FALSE(check.Finished());
    EXPECT_EQ(check.Shown(), nullptr);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(StartupUpdateTest, AnEmptyServerAddressShowsNothingAndAsksNothing) {
    Offer(99);
    Configure("", 1);
    QWidget window;
    CStartupUpdate check(&window);
    EXPECT_FALSE(Start(check, 5));
    Idle();
    EXPECT_FALSE(check.Finished());
    EXPECT_EQ(check.Shown(), nullptr);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(StartupUpdateTest, AnUnreachableServerGetsTheConnectionMessage) {
    // The server is stopped, so its port refuses the connection.
    const int pid = std::atoi(ReadFile(dir_ + "/pid").c_str());
    ASSERT_GT(pid, 0);
    kill(pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Configure(base_);
    QWidget window;
    CStartupUpdate check(&window);
    ASSERT_TRUE(Start(check, 5));
    RunUntil([&] { return check.Finished(); });
    ASSERT_TRUE(check.Finished());
    EXPECT_EQ(check.Result(), update::UpdateCheckResult::ConnectionFailed);
    auto* box = dynamic_cast<QMessageBox*>(check.Shown());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("No se ha podido establecer una conexión")));
}

} // namespace
