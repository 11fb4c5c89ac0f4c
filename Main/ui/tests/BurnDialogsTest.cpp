// The burn dialogs and the audio CD pages headless: the progress dialog over a real engine job
// (an image burnt to an emulated drive), its cancel that stays until the engine is done, the
// burner dialog without burners, and the pages' drive list, tracks and burn.
#include "AudioCDSrcPage.h"
#include "AudioCDTgtPage.h"
#include "BurnProgressDlg.h"
#include "ExProgressCtrl.h"
#include "IsoBurnCommand.h"
#include "MediaListCtrl.h"
#include "SelectBurnerDlg.h"

#include "devices/AudioCDSrcDev.h"
#include "devices/AudioCDTgtDev.h"
#include "devices/AudioCdText.h"
#include "engine/ConsoleUserInterface.h"
#include "engine/ITask.h"

#include "DiscEngineClasses.h"
#include "DriveCatalog.h"
#include "com/Com.h"
#include "ScratchDataHome.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "burn-dialogs-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics (its FreeType face cache among them) are gone by the time
    // exit handlers would run, and what they held would be left behind.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class BurnDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        discengines::RegisterDiscEngineClasses();
        scratch.emplace("burn-dialogs");
        dir = scratch->Dir();
    }
    void TearDown() override { scratch.reset(); }
    // The DVD engine with an image burn started, and the progress dialog over it.
    ComPtr<IDiscAuthor> StartImageBurn(const fs::path& iso, const std::string& drive) {
        ComPtr<IDiscAuthor> engine = CreateVideoDvdEngine();
        EXPECT_TRUE(engine);
        if (engine) {
            EXPECT_EQ(engine->BurnImage(core::Bstr::FromUtf8(iso.string()).Get(), core::Bstr::FromUtf8(drive).Get()), S_OK);
        }
        return engine;
    }
    std::unique_ptr<CBurnProgressDlg> ShowProgress(IDiscAuthor* engine) {
        auto dlg = std::make_unique<CBurnProgressDlg>(discengines::JobSlotsOf(engine));
        dlg->showError = [this](const std::string& text) { shown = text; };
        dlg->show();
        return dlg;
    }
    std::optional<ScratchDataHome> scratch;
    fs::path dir;
    std::string shown; // what the progress dialog reported
};

void WriteFile(const fs::path& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    std::string block(4096, '\x5A');
    for (std::size_t done = 0; done < size; done += block.size())
        out.write(block.data(), std::streamsize(std::min(block.size(), size - done)));
}

// A CD-audio WAV of `seconds` of silence.
void WriteCdWav(const fs::path& path, int seconds) {
    const std::uint32_t data = std::uint32_t(seconds) * 176400;
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << le32(36 + data) << "WAVE" << "fmt " << le32(16) << le16(1) << le16(2) << le32(44100)
        << le32(176400) << le16(4) << le16(16) << "data" << le32(data);
    out << std::string(data, '\0');
}

// Runs the dialog's timer by hand until it closes or the engine has had time enough.
void RunUntilClosed(CBurnProgressDlg& dlg) {
    for (int i = 0; i < 600 && dlg.result() == 0 && !dlg.isHidden(); ++i) {
        dlg.OnTimer();
        if (dlg.isHidden())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

TEST_F(BurnDialogs, AnImageBurnEndsWithSuccessAndFullBars) {
    const std::string drive = "stdio:" + (dir / "out.img").string();
    discengines::AddEmulatedDrive(drive, std::nullopt);
    WriteFile(dir / "x.iso", 2048 * 64);
    ComPtr<IDiscAuthor> engine = StartImageBurn(dir / "x.iso", drive);
    ASSERT_TRUE(engine);
    auto dlg = ShowProgress(engine.Get());
    RunUntilClosed(*dlg);
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_TRUE(dlg->Succeeded());
    EXPECT_EQ(dlg->TotalBar()->value(), 100);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(fs::file_size(dir / "out.img") >= 2048 * 64, true);
}

TEST_F(BurnDialogs, AFailedBurnShowsTheMessageAndNoSuccess) {
    const std::string missing = (dir / "missing.iso").string();
    ComPtr<IDiscAuthor> engine = StartImageBurn(missing, "stdio:/dev/null");
    ASSERT_TRUE(engine);
    auto dlg = ShowProgress(engine.Get());
    RunUntilClosed(*dlg);
    EXPECT_FALSE(dlg->Succeeded());
    EXPECT_NE(shown.find(missing), std::string::npos) << shown;
}

TEST_F(BurnDialogs, CancelKeepsTheDialogUntilTheEngineIsDone) {
    const std::string drive = "stdio:" + (dir / "big.img").string();
    fs::resize_file((std::ofstream(dir / "big.iso").close(), dir / "big.iso"), std::uintmax_t(1) << 30);
    ComPtr<IDiscAuthor> engine = StartImageBurn(dir / "big.iso", drive);
    ASSERT_TRUE(engine);
    auto dlg = ShowProgress(engine.Get());
    dlg->OnTimer();
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible()); // still waiting for the engine
    EXPECT_EQ(dlg->StatusText()->text().toStdString(), CancellingText());
    // A new job is refused while the cancelled one still runs or cleans up.
    EXPECT_EQ(engine->EraseDisc(core::Bstr::FromUtf8(drive).Get()), HRESULT_FROM_WIN32(170));
    RunUntilClosed(*dlg);
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->Succeeded());
    EXPECT_TRUE(shown.empty());
    float t = 0, c = 0;
    BSTR status = nullptr;
    VARIANT_BOOL done = VARIANT_FALSE;
    engine->GetProgress(&t, &c, &status, &done);
    SysFreeString(status);
    EXPECT_EQ(done, VARIANT_TRUE);
}

TEST_F(BurnDialogs, NoBurnersGiveAnEmptyDrive) {
    ComPtr<IDiscAuthor> engine = CreateVideoDvdEngine();
    ASSERT_TRUE(engine);
    // This machine has no optical burner and the private profile lists no emulated drive; the
    // drives other tests added to this process are taken out of the combo's view here.
    QComboBox combo;
    FillBurnerCombo(&combo, {});
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(ChosenBurnerDrive(&combo), "");
    FillBurnerCombo(&combo, {{"stdio:/tmp/a.img", "stdio:/tmp/a.img (unidad emulada)"}, {"/dev/sr0", "/dev/sr0 (X Y)"}});
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(ChosenBurnerDrive(&combo), "stdio:/tmp/a.img");
    combo.setCurrentIndex(1);
    EXPECT_EQ(ChosenBurnerDrive(&combo), "/dev/sr0");
    CSelectBurnerDlg dlg(engine.Get());
    dlg.Combo()->clear();
    dlg.accept();
    EXPECT_EQ(dlg.GetDrive(), "");
}

TEST_F(BurnDialogs, TargetPageBurnsItsTracksToTheChosenBurner) {
    CAudioCDTgtDev device(nullptr);
    WriteCdWav(fs::path(device.GetBurnFolder()) / "01 uno.wav", 5);
    WriteCdWav(fs::path(device.GetBurnFolder()) / "02 dos.wav", 6);
    const std::string other = "cue:" + (dir / "other.cue").string();
    const std::string chosen = "cue:" + (dir / "chosen.cue").string();
    discengines::AddEmulatedDrive(other, std::nullopt);
    discengines::AddEmulatedDrive(chosen, std::nullopt);
    CAudioCDTgtPage page(nullptr, &device);
    page.OnFirstShow();
    EXPECT_EQ(page.GetAllFiles().size(), 2u);
    EXPECT_EQ(page.Gauge()->GetPos(), int((2 * 44 + 11 * 176400LL) * 1000 / 776160000));
    const int index = page.BurnerCombo()->findData(QString::fromStdString(chosen));
    ASSERT_GE(index, 0);
    page.BurnerCombo()->setCurrentIndex(index);
    bool succeeded = false;
    page.runProgress = [&](const discengines::EngineJobSlots& job) {
        BurnProgressModel model(job);
        for (int i = 0; i < 500 && !model.OnTimer().ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        succeeded = model.Succeeded();
        return succeeded;
    };
    page.OnBurn();
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(fs::exists(dir / "chosen.cue"));
    EXPECT_FALSE(fs::exists(dir / "other.cue"));
    // The engine forgot the first burn's tracks: an emptied folder burns nothing.
    for (const auto& f : page.GetAllFiles())
        fs::remove(f);
    page.RefreshList();
    page.OnBurn();
    EXPECT_FALSE(succeeded);
}

TEST_F(BurnDialogs, SourcePageListsTheImageDriveAndItsTracks) {
    {
        std::ofstream cue(dir / "disc.cue");
        cue << "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:05:00\n";
    }
    WriteFile(dir / "disc.bin", 2352 * 825);
    const std::string drive = "cue:" + (dir / "disc.cue").string();
    discengines::AddEmulatedDrive(drive, std::nullopt);
    CAudioCDSrcDev device(nullptr, std::make_shared<NoOpticalDrives>());
    CAudioCDSrcPage page(nullptr, &device);
    page.OnFirstShow();
    const int index = page.DriveCombo()->findData(QString::fromStdString(drive));
    ASSERT_GE(index, 0);
    EXPECT_EQ(page.DriveCombo()->itemText(index).toStdString(), drive + " (CD de audio)");
    device.SetCurrentDriveIndex(index);
    device.ReadTracks();
    page.RefreshTracks();
    ASSERT_EQ(page.List()->Model().Rows().size(), 2u);
    page.List()->Model().SetChecked(1, true);
    EXPECT_EQ(page.CheckedRows(), std::vector<int>{1});
    TaskList tasks;
    device.CreateTasks(tasks, nullptr, nullptr);
    ASSERT_EQ(tasks.size(), 1u);
}

TEST_F(BurnDialogs, ATargetWithoutAnEngineStaysListedAndReportsOnBurn) {
    com::UnregisterLocalClass(CLSID_CdBurnerEngine);
    CAudioCDTgtDev device(nullptr);
    discengines::RegisterDiscEngineClasses();
    EXPECT_EQ(device.GetEngine(), nullptr);
    EXPECT_TRUE(device.IsAvailable());
    EXPECT_TRUE(device.CheckTransfer(nullptr));
    auto ui = std::make_shared<CConsoleUserInterface>(stdout);
    auto previous = SetUserInterface(ui);
    CAudioCDTgtPage page(nullptr, &device);
    bool progressShown = false;
    page.runProgress = [&](const discengines::EngineJobSlots&) { return progressShown = true; };
    page.OnBurn();
    SetUserInterface(previous);
    EXPECT_EQ(ui->ErrorCount(), 1); // the missing-component message
    EXPECT_FALSE(progressShown);
}

TEST_F(BurnDialogs, TheIsoCommandAnnouncesOnlyASuccessfulBurn) {
    WriteFile(dir / "x.iso", 2048 * 16);
    ComPtr<IDiscAuthor> engine = CreateVideoDvdEngine();
    ASSERT_TRUE(engine);
    FILE* said = std::tmpfile();
    auto ui = std::make_shared<CConsoleUserInterface>(said);
    auto previous = SetUserInterface(ui);
    auto follow = [](const discengines::EngineJobSlots& job) {
        BurnProgressModel model(job);
        for (int i = 0; i < 500 && !model.OnTimer().ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return model.Succeeded();
    };
    const bool burnt = BurnIsoImage(engine.Get(), (dir / "x.iso").string(), "stdio:" + (dir / "out.img").string(), follow);
    const bool refused = BurnIsoImage(engine.Get(), (dir / "x.iso").string(), "stdio:/dev/full", follow);
    const bool noDrive = BurnIsoImage(engine.Get(), (dir / "x.iso").string(), "", follow);
    SetUserInterface(previous);
    std::rewind(said);
    std::string text;
    for (int c; (c = std::fgetc(said)) != EOF;)
        text += char(c);
    std::fclose(said);
    EXPECT_TRUE(burnt);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(noDrive);
    // String 297 once, for the one burn that worked.
    const std::string announced = IsoBurntText();
    ASSERT_NE(text.find(announced), std::string::npos) << text;
    EXPECT_EQ(text.find(announced, text.find(announced) + 1), std::string::npos) << text;
}
