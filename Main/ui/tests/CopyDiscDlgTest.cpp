// The disc copy dialog headless over the real DVD engine and the video DVD source's test disc: a
// whole copy onto a stdio: drive (read back with lsdvd), a cancel that shows "Cancelando..." and
// closes only once the copy has ended, burning nothing, and a source without VIDEO_TS that starts
// nothing.
#include "CopyDiscDlg.h"

#include "devices/VideoDVDSrcDev.h"
#include "devices/VideoDVDTgtDev.h"
#include "engine/ConsoleUserInterface.h"

#include "DiscEngineClasses.h"
#include "DriveCatalog.h"
#include "DvdSourceFixture.h"
#include "ScratchDataHome.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "copy-disc-dialog-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class CopyDiscDialog : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        discengines::RegisterDiscEngineClasses();
        dvdsource_test::RegisterFilterLibrary();
        scratch.emplace("copy-disc-dialog");
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        image = (scratch->Dir() / "copia.img").string();
        discengines::AddEmulatedDrive("stdio:" + image, std::nullopt);
        source.emplace(nullptr, std::make_unique<NoOpticalDrives>());
        target.emplace(nullptr);
    }
    void TearDown() override {
        dlg.reset();
        target.reset();
        source.reset();
        SetUserInterface(previous);
        scratch.reset();
    }
    void Open(const std::string& disc) {
        source->SelectDriveById(disc);
        dlg.emplace(&*source, &*target);
        dlg->showError = [this](const std::string& text) { errors.push_back(text); };
        dlg->askBlankDisc = [](const std::string&) { return false; };
        QObject::connect(&*dlg, &QDialog::finished, [this](int result) { finished = result; });
        const int drive = dlg->TargetCombo()->findData(QString::fromStdString("stdio:" + image));
        ASSERT_GE(drive, 0);
        dlg->TargetCombo()->setCurrentIndex(drive);
        const int disc_ = dlg->SourceCombo()->findData(QString::fromStdString(disc));
        ASSERT_GE(disc_, 0);
        dlg->SourceCombo()->setCurrentIndex(disc_);
    }
    // Runs the timer's steps until the dialog closed (at most a minute).
    void StepToTheEnd() {
        for (int i = 0; i < 6000 && finished < 0; ++i) {
            dlg->OnTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::optional<ScratchDataHome> scratch;
    std::shared_ptr<CConsoleUserInterface> ui;
    std::shared_ptr<IUserInterface> previous;
    std::optional<CVideoDVDSrcDev> source;
    std::optional<CVideoDVDTgtDev> target;
    std::optional<CCopyDiscDlg> dlg;
    std::vector<std::string> errors;
    std::string image;
    int finished = -1;
};

TEST_F(CopyDiscDialog, CopiesAndBurnsTheDisc) {
    const std::string disc = (dvdsource_test::SourceDisc() / "dvd").string();
    Open(disc);
    dlg->OnStart();
    EXPECT_FALSE(dlg->StartButton()->isEnabled());
    StepToTheEnd();
    EXPECT_EQ(QDialog::Accepted, finished) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(100, dlg->Bar()->value());
    EXPECT_FALSE(fs::exists(fs::path(target->GetBurnFolder()) / "Copia de disco"));
    const auto listing = dvdsource_test::RunCommand("lsdvd " + dvdsource_test::Quote(image) + " 2>/dev/null");
    EXPECT_NE(std::string::npos, listing.find("Length: 00:00:12")) << listing;
}

TEST_F(CopyDiscDialog, CancelShowsCancellingAndClosesOnceTheCopyEnded) {
    const std::string disc = (dvdsource_test::SourceDisc() / "DVD.iso").string();
    Open(disc);
    dlg->OnStart();
    dlg->OnCancel();
    EXPECT_EQ("Cancelando...", dlg->CancelButton()->text().toStdString());
    EXPECT_FALSE(dlg->CancelButton()->isEnabled());
    EXPECT_EQ(-1, finished); // the window stays until the worker has ended
    StepToTheEnd();
    EXPECT_EQ(QDialog::Rejected, finished);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(image) && fs::file_size(image) > 0);
}

TEST_F(CopyDiscDialog, SourceWithoutVideoTsStartsNothing) {
    const fs::path folder = scratch->Dir() / "sin video";
    fs::create_directories(folder / "OTHER");
    std::ofstream(folder / "OTHER" / "a.txt") << "x";
    Open(folder.string());
    dlg->OnStart();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(0u, errors[0].rfind("El disco de origen no es un DVD de vídeo válido.", 0)) << errors[0];
    EXPECT_TRUE(dlg->StartButton()->isEnabled());
    EXPECT_EQ(nullptr, dlg->Run());
    EXPECT_EQ(-1, finished);
}

} // namespace
