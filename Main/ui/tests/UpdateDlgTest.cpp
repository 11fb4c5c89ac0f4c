// The update dialog against a python3 server on 127.0.0.1 with setups signed by openssl: its
// texts, Cancel storing the check box, a verified setup shown with its path, and a bad
// signature, a non-web address and a cancelled download leaving nothing behind.
#include "HyperLink.h"
#include "UpdateDlg.h"

#include "registry/ProfileSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "UpdateServerHelper.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_update_dlg_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

using updatetest::ReadFile;
using updatetest::Sh;

class UpdateDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        const char* base = std::getenv("SUITE_TEST_DATA");
        dir_ = std::string(base ? base : "/tmp") + "/update-dlg-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = dir_ + "/www";
        ASSERT_TRUE(updatetest::PrepareSignedSetup(dir_));
        std::ofstream(root_ + "/badsig.bin", std::ios::binary) << "payload";
        fs::copy_file(root_ + "/setup.bin.sig", root_ + "/badsig.bin.sig");
        base_ = updatetest::StartServer(UPDATE_SERVER_SCRIPT, dir_, root_);
        ASSERT_FALSE(base_.empty());
    }
    void TearDown() override { updatetest::StopServer(dir_); }
    update::UpdateDownload::Options Options() {
        update::UpdateDownload::Options o;
        o.publicKeyPem = ReadFile(dir_ + "/pub.pem");
        o.tempFolder = dir_ + "/tmp";
        o.limits = update::FetchLimits{5, 20, 1 << 20, {}};
        return o;
    }
    update::UpdateOffer Offer(const std::string& url) {
        update::UpdateOffer offer;
        offer.build = updatetest::kSignedBuild;
        offer.setupUrl = url;
        return offer;
    }
    // Lets the dialog's timer run until the download has ended.
    static void RunUntilEnded(CUpdateDlg& dlg) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((dlg.GetPhase() == CUpdateDlg::Phase::Downloading || dlg.GetPhase() == CUpdateDlg::Phase::Cancelling) &&
               dlg.isVisible() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    bool TempIsEmpty() { return fs::is_empty(dir_ + "/tmp"); }

    std::string dir_, root_, base_;
};

TEST_F(UpdateDlgTest, OfferingAndCancelStoresTheCheckBox) {
    CUpdateDlg dlg(Offer(base_ + "/setup.bin"), Options());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Notificación de actualización"));
    EXPECT_EQ(dlg.DownloadButton()->text(), QString::fromUtf8("Descargar ahora"));
    EXPECT_TRUE(dlg.DownloadButton()->isDefault());
    EXPECT_EQ(dlg.CancelButton()->text(), QString::fromUtf8("Cancelar"));
    EXPECT_EQ(dlg.CheckBox()->text(), QString::fromUtf8("Comprobar actualizaciones al iniciar Sarvodan"));
    EXPECT_TRUE(dlg.CheckBox()->isChecked());
    EXPECT_EQ(dlg.Link()->Target(), base_ + "/setup.bin");
    EXPECT_EQ(dlg.Link()->text(), QString::fromUtf8("Descargar a través de explorador"));
    EXPECT_EQ(dlg.Progress()->value(), 0);
    EXPECT_EQ(dlg.GetPhase(), CUpdateDlg::Phase::Offering);
    dlg.CheckBox()->setChecked(false);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(registry::ProfileSettings("Castrona", "Sarvodan").GetProfileInt("General", "UpdateCheck", 1), 0);
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(UpdateDlgTest, AVerifiedSetupIsShownWithItsPathAndNotStarted) {
    CUpdateDlg dlg(Offer(base_ + "/setup.bin"), Options());
    dlg.show();
    QTest::mouseClick(dlg.DownloadButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.DownloadButton()->isEnabled());
    RunUntilEnded(dlg);
    ASSERT_EQ(dlg.GetPhase(), CUpdateDlg::Phase::Finished) << dlg.Status()->text().toStdString();
    EXPECT_EQ(dlg.Progress()->value(), 100);
    const std::string path = dlg.SetupPath();
    EXPECT_TRUE(ReadFile(path) == ReadFile(root_ + "/setup.bin"));
    EXPECT_EQ(fs::path(path).parent_path().parent_path(), fs::path(dir_ + "/tmp"));
    EXPECT_EQ(dlg.Status()->text(), CUpdateDlg::DownloadedText(path));
    EXPECT_TRUE(dlg.Status()->text().contains(QString::fromStdString(path)));
    EXPECT_EQ(dlg.CancelButton()->text(), QString::fromUtf8("Cerrar"));
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays to say where the setup is";
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(path)) << "the verified setup is kept where the dialog said";
}

// Downloads that must leave nothing behind and say nothing of a verified update.
TEST_F(UpdateDlgTest, NothingIsKeptUnlessVerified) {
    struct Case {
        std::string url;
        CUpdateDlg::Phase phase;
    };
    const Case cases[] = {
        {base_ + "/badsig.bin", CUpdateDlg::Phase::Failed},
        {base_ + "/missing.bin", CUpdateDlg::Phase::Failed},
        {base_ + "/nolength/setup.bin", CUpdateDlg::Phase::Failed},
        {base_ + "/truncated/setup.bin", CUpdateDlg::Phase::Failed},
        {"file://" + root_ + "/setup.bin", CUpdateDlg::Phase::Failed},
        {"http://127.0.0.1:1/setup.bin", CUpdateDlg::Phase::Failed},
    };
    for (const Case& c : cases) {
        CUpdateDlg dlg(Offer(c.url), Options());
        dlg.show();
        QTest::mouseClick(dlg.DownloadButton(), Qt::LeftButton);
        RunUntilEnded(dlg);
        EXPECT_EQ(dlg.GetPhase(), c.phase) << c.url;
        EXPECT_TRUE(dlg.SetupPath().empty()) << c.url;
        EXPECT_FALSE(dlg.Status()->text().isEmpty()) << c.url;
        EXPECT_FALSE(dlg.Status()->text().contains(QString::fromUtf8("verificada"))) << c.url;
        EXPECT_TRUE(TempIsEmpty()) << c.url;
        QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << c.url;
    }
}

TEST_F(UpdateDlgTest, CancelDuringTheDownloadEndsTheDialogOnceItStopped) {
    std::ofstream(root_ + "/big.bin", std::ios::binary) << std::string(std::size_t(64) << 20, 'b');
    auto o = Options();
    o.limits.maxBytes = std::uint64_t(512) << 20;
    o.limits.totalTimeoutSeconds = 60;
    CUpdateDlg dlg(Offer(base_ + "/big.bin"), o);
    dlg.show();
    QTest::mouseClick(dlg.DownloadButton(), Qt::LeftButton);
    ASSERT_EQ(dlg.GetPhase(), CUpdateDlg::Phase::Downloading);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.GetPhase(), CUpdateDlg::Phase::Cancelling);
    EXPECT_TRUE(dlg.isVisible()) << "Cancel only asks the download to stop";
    RunUntilEnded(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.SetupPath().empty());
    EXPECT_TRUE(TempIsEmpty());
}

} // namespace
