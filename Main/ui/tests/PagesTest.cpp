// The media list widget and the computer pages on the offscreen platform: a fixture folder
// listed with folders first, captions filled by the worker, check boxes clicked; then, from the
// main view, two files checked on the computer source page go through Transfer into the
// computer target's folder, and ffprobe accepts both outputs.
#include "AlphaBitmap.h"
#include "ComputerSrcPage.h"
#include "ComputerTgtPage.h"
#include "DevicePages.h"
#include "FolderCombo.h"
#include "MediaListCtrl.h"
#include "QuenlixView.h"
#include "ThemeIcons.h"

#include "Fixtures.h"

#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"
#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "handlers/TargetHandlerList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using medialist::MEDIAROW_AUDIO;
using medialist::MEDIAROW_FOLDER;
using medialist::MEDIAROW_VIDEO;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_pages_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// src/ with a sub-folder, two clips, an audio file, a text file and a hidden clip; out/ empty.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        RegisterTransferComponents();
        root = fs::temp_directory_path() /
               ("pages-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(root);
        src = root / "src";
        out = root / "out";
        fs::create_directories(src / "sub");
        fs::create_directories(out);
        fs::copy_file(codecs::test::Fixture("h264aac.mp4"), src / "one.mp4");
        fs::copy_file(codecs::test::Fixture("small.mp4"), src / "two.mp4");
        fs::copy_file(codecs::test::Fixture("small.mp4"), src / ".hidden.mp4");
        std::ofstream(src / "song.wav") << "";
        std::ofstream(src / "notes.txt") << "text";
    }
    void TearDown() override { fs::remove_all(root); }

    static std::vector<std::string> Names(const CMediaListCtrl& list) {
        std::vector<std::string> names;
        for (const auto& r : const_cast<CMediaListCtrl&>(list).Model().Rows())
            names.push_back(r.displayName);
        return names;
    }
    static void ClickCheck(CMediaListCtrl& list, int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.CheckCell(row).center());
    }

    fs::path root, src, out;
};

TEST_F(PagesTest, TheListShowsFoldersFirstCaptionsAndCheckBoxes) {
    CMediaListCtrl list;
    list.Options().showAudio = true;
    list.resize(312, 400);
    list.show();
    int folderChanges = 0;
    list.onFolderChanged = [&] { ++folderChanges; };
    list.ShowFolder(src.string());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"sub", "one.mp4", "song.wav", "two.mp4"}));
    const auto& rows = list.Model().Rows();
    EXPECT_EQ(rows[0].kind, MEDIAROW_FOLDER);
    EXPECT_EQ(rows[0].caption, "sub\nCarpeta");
    EXPECT_EQ(rows[1].kind, MEDIAROW_VIDEO);
    EXPECT_EQ(rows[2].kind, MEDIAROW_AUDIO);
    EXPECT_NE(rows[1].caption.find("Leyendo información del archivo..."), std::string::npos) << rows[1].caption;

    ASSERT_TRUE(list.WaitForInformation(30000));
    list.grab(); // draws every kind of row
    EXPECT_NE(rows[1].caption.find("Duración:\t0:02"), std::string::npos) << rows[1].caption;
    EXPECT_NE(rows[1].caption.find("Resolución:\t320 x 240"), std::string::npos) << rows[1].caption;
    EXPECT_NE(rows[3].caption.find("Resolución:\t176 x 144"), std::string::npos) << rows[3].caption;
    EXPECT_NE(rows[2].caption.find("Formato desconocido"), std::string::npos) << rows[2].caption;
    EXPECT_TRUE(rows[1].picture);

    // A click in the check cell toggles a file's mark; a folder has none.
    ClickCheck(list, 1);
    ClickCheck(list, 0);
    EXPECT_TRUE(rows[1].checked);
    EXPECT_FALSE(rows[0].checked);
    ClickCheck(list, 3);
    std::vector<std::string> files;
    list.GetSelectedFiles(files);
    EXPECT_EQ(files, (std::vector<std::string>{(src / "one.mp4").string(), (src / "two.mp4").string()}));
    ClickCheck(list, 1);
    EXPECT_FALSE(list.Model().Rows()[1].checked);

    // A double click on the folder row opens it and tells the page; up goes back.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(150, CMediaListCtrl::kRowHeight / 2));
    EXPECT_EQ(list.GetFolderPath(), (src / "sub").string());
    EXPECT_TRUE(list.Model().Rows().empty());
    list.GoUpOneFolder();
    EXPECT_EQ(list.GetFolderPath(), src.string());
    EXPECT_EQ(folderChanges, 2);
}

TEST_F(PagesTest, WithoutAudioOrFoldersAndNothingChecked) {
    CMediaListCtrl list;
    list.Options().showFolders = false;
    list.ShowFolder(src.string());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"one.mp4", "two.mp4"}));
    list.SetSelectedRows({0, 1});
    int asked = 0;
    bool answer = false;
    list.askTakeSelected = [&] {
        ++asked;
        return answer;
    };
    std::vector<std::string> files;
    list.GetSelectedFiles(files);
    EXPECT_TRUE(files.empty());
    answer = true;
    list.GetSelectedFiles(files);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(files, (std::vector<std::string>{(src / "one.mp4").string(), (src / "two.mp4").string()}));
}

// Sorted by date, the files stand oldest first behind the folders, as `ls -tr` has them; the
// worker's captions then fill the same rows.
TEST_F(PagesTest, SortedByDateTheOldestFileComesFirst) {
    const std::pair<const char*, const char*> times[] = {
        {"one.mp4", "2026-03-01 11:00"}, {"two.mp4", "2026-03-01 09:00"}, {"song.wav", "2026-03-01 10:00"}};
    for (const auto& [name, when] : times)
        ASSERT_EQ(std::system(("touch -d '" + std::string(when) + "' '" + (src / name).string() + "'").c_str()), 0);
    CMediaListCtrl list;
    list.Options().showAudio = true;
    list.Options().sortByDate = true;
    list.ShowFolder(src.string());
    std::vector<std::string> byLs{"sub"};
    FILE* ls = ::popen(("cd '" + src.string() + "' && ls -tr -- *.mp4 *.wav").c_str(), "r");
    ASSERT_NE(ls, nullptr);
    char line[256];
    while (std::fgets(line, sizeof line, ls)) {
        std::string name(line);
        name.pop_back();
        byLs.push_back(name);
    }
    ::pclose(ls);
    EXPECT_EQ(Names(list), byLs);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"sub", "two.mp4", "song.wav", "one.mp4"}));

    ASSERT_TRUE(list.WaitForInformation(30000));
    EXPECT_NE(list.Model().Rows()[1].caption.find("Duración:"), std::string::npos) << list.Model().Rows()[1].caption;
    EXPECT_EQ(list.Model().Rows()[1].displayName, "two.mp4");
}

TEST_F(PagesTest, TwoCheckedFilesGoFromTheComputerSourceIntoTheComputerTarget) {
    auto doc = CreateQuenlixDoc();
    AttachDevicePages(*doc);
    auto* tgtDev = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
    auto* srcPage = dynamic_cast<CComputerSrcPage*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE)->GetPage());
    auto* tgtPage = dynamic_cast<CComputerTgtPage*>(tgtDev->GetPage());
    ASSERT_TRUE(srcPage && tgtPage);
    {
        CQuenlixView view(*doc);
        view.resize(800, 600);
        view.show();
        doc->Notify(NOTIFY_SELECT_TARGET, LPARAM(&DEVICEID_COMPUTER_TARGET));
        ASSERT_TRUE(srcPage->isVisible());
        ASSERT_TRUE(tgtPage->isVisible());
        EXPECT_EQ(tgtPage->Formats()->count(), 10);

        // Each page goes to its folder through its combo.
        auto choose = [](CFolderCombo* combo, const fs::path& folder) {
            combo->SelectFolder(folder.string());
            ASSERT_GE(combo->currentIndex(), 0);
            emit combo->activated(combo->currentIndex());
        };
        choose(srcPage->Combo(), src);
        choose(tgtPage->Combo(), out);
        EXPECT_EQ(srcPage->List()->GetFolderPath(), src.string());
        EXPECT_EQ(tgtDev->GetFolderPath(), out.string());
        EXPECT_TRUE(tgtPage->List()->Model().Rows().empty());

        tgtPage->Formats()->setCurrentIndex(FORMAT_MPEG4);
        tgtPage->Profiles()->setCurrentIndex(0);
        ASSERT_EQ(tgtDev->GetCurrentHandler(), tgtDev->GetHandler(FORMAT_MPEG4));

        CMediaListCtrl& list = *srcPage->List();
        ASSERT_EQ(Names(list), (std::vector<std::string>{"sub", "one.mp4", "song.wav", "two.mp4"}));
        ClickCheck(list, 1);
        ClickCheck(list, 3);
        QTest::mouseClick(view.TransferButton(), Qt::LeftButton);
        EXPECT_EQ(doc->QueuedTasks().size(), 2u);
        EXPECT_TRUE(list.Model().CheckedPaths().empty()); // the selection became tasks

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        bool idle = false;
        while (!idle && std::chrono::steady_clock::now() < deadline) {
            std::string text;
            float progress = 0;
            doc->ProcessQueue(idle, text, progress);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(doc->IsIdle());

        std::vector<std::string> outputs;
        for (const auto& e : fs::directory_iterator(out))
            outputs.push_back(e.path().filename().string());
        std::sort(outputs.begin(), outputs.end());
        ASSERT_EQ(outputs, (std::vector<std::string>{"one.mp4", "two.mp4"}));
        for (const auto& name : outputs) {
            const auto probe = codecs::test::Probe((out / name).string());
            EXPECT_NE(probe.count("video.codec_name"), 0u) << name;
            EXPECT_NE(probe.count("audio.codec_name"), 0u) << name;
            const auto input = codecs::test::Probe((src / name).string());
            ASSERT_TRUE(probe.count("format.duration") && input.count("format.duration")) << name;
            EXPECT_NEAR(std::stod(probe.at("format.duration")), std::stod(input.at("format.duration")), 0.3) << name;
        }
        // The finished tasks listed the target folder again.
        EXPECT_EQ(Names(*tgtPage->List()), (std::vector<std::string>{"one.mp4", "two.mp4"}));
    }
    doc.reset();
}

} // namespace

#include "FormatDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

struct Handlers {
    std::unique_ptr<TargetHandlerList> list = CreateTargetHandlerList();
    ~Handlers() { DeleteTargetHandlerList(std::move(list)); }
    CTargetHandler& operator[](int format) { return *(*list)[std::size_t(format)]; }
};

int IndexOf(QComboBox* combo, const char* text) {
    return combo->findText(QString::fromUtf8(text));
}

TEST(FormatDlg, ListsAndTheirStatePerFormat) {
    App();
    Handlers h;
    CFormatDlg wav(h[FORMAT_WAV]);
    EXPECT_FALSE(wav.Sizes()->isEnabled());
    EXPECT_FALSE(wav.FrameRates()->isEnabled());
    EXPECT_FALSE(wav.Bitrate()->isEnabled());
    CFormatDlg gp(h[FORMAT_3GP]);
    EXPECT_EQ(IndexOf(gp.Sizes(), "Origen"), -1);
    ASSERT_EQ(gp.FrameRates()->count(), 3);
    EXPECT_EQ(gp.FrameRates()->itemText(0), QStringLiteral("11.00"));
    EXPECT_TRUE(gp.Bitrate()->isEnabled());
    // The audio bit rates follow the audio encoder: none for linear PCM.
    CFormatDlg mpeg2(h[FORMAT_MPEG2]);
    ASSERT_EQ(mpeg2.AudioCodecs()->count(), 2);
    mpeg2.AudioCodecs()->setCurrentIndex(1);
    EXPECT_EQ(mpeg2.AudioBitrates()->count(), 0);
    EXPECT_FALSE(mpeg2.AudioBitrates()->isEnabled());
    mpeg2.AudioCodecs()->setCurrentIndex(0);
    EXPECT_GT(mpeg2.AudioBitrates()->count(), 0);
    mpeg2.reject();
}

TEST(FormatDlg, OkWritesTheChoiceAndCancelPutsTheHandlerBack) {
    App();
    Handlers h;
    CTargetHandler& mpeg2 = h[FORMAT_MPEG2];
    mpeg2.SelectProfile(0);
    {
        CFormatDlg dlg(mpeg2);
        dlg.Profiles()->setCurrentIndex(1); // DVD PAL, 720 x 576, applied at once
        EXPECT_EQ(mpeg2.GetCurrentProfile(), 1);
        EXPECT_EQ(mpeg2.m_video.width, 720);
        QTest::mouseClick(dlg.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(mpeg2.GetCurrentProfile(), 0);
    {
        CFormatDlg dlg(mpeg2);
        dlg.Profiles()->setCurrentIndex(1);
        const int origen = IndexOf(dlg.Sizes(), "Origen");
        ASSERT_GE(origen, 0);
        dlg.Sizes()->setCurrentIndex(origen);
        QTest::mouseClick(dlg.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(mpeg2.GetCurrentProfile(), 1);
    EXPECT_EQ(mpeg2.m_video.width, 0);
    EXPECT_EQ(mpeg2.m_video.height, 0);
    EXPECT_EQ(mpeg2.m_video.resizeMode, 0);
}

TEST(ComputerTgtPage, SettingsOpenForTheCurrentFormatAndTheProfileListFollows) {
    App();
    auto doc = CreateQuenlixDoc();
    AttachDevicePages(*doc);
    auto* dev = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
    auto* page = dynamic_cast<CComputerTgtPage*>(dev->GetPage());
    ASSERT_TRUE(page);
    page->show();
    EXPECT_EQ(page->Formats()->currentIndex(), 0);
    EXPECT_EQ(dev->GetCurrentHandler(), dev->GetHandler(FORMAT_MPEG2));
    page->Formats()->setCurrentIndex(FORMAT_MPEG4);
    EXPECT_EQ(dev->GetCurrentHandler(), dev->GetHandler(FORMAT_MPEG4));
    EXPECT_EQ(page->Profiles()->count(), dev->GetCurrentHandler()->GetProfileCount());
    page->Profiles()->setCurrentIndex(1);
    EXPECT_EQ(dev->GetCurrentHandler()->GetCurrentProfile(), 1);
    // In the dialog profile 2 is chosen and accepted; the page's list shows it afterwards.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dlg = dynamic_cast<CFormatDlg*>(w); dlg && dlg->isVisible()) {
                dlg->Profiles()->setCurrentIndex(2);
                dlg->accept();
            }
        }
    });
    QTest::mouseClick(page->SettingsButton(), Qt::LeftButton);
    EXPECT_EQ(dev->GetCurrentHandler()->GetCurrentProfile(), 2);
    EXPECT_EQ(page->Profiles()->currentIndex(), 2);
    page->hide();
}

// Answers the next format settings dialog: profile, bit rate, then OK or Cancel.
void AnswerFormatDlg(int profile, int bitrate, bool ok) {
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dlg = dynamic_cast<CFormatDlg*>(w); dlg && dlg->isVisible()) {
                dlg->Profiles()->setCurrentIndex(profile);
                dlg->Bitrate()->setValue(bitrate);
                QTest::mouseClick(dlg->Buttons()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            }
        }
    });
}

TEST(ComputerTgtPage, SettingsConfirmedWithOkAreThereAfterARestart) {
    App();
    int lo = 0, hi = 0;
    {
        auto doc = CreateQuenlixDoc();
        AttachDevicePages(*doc);
        auto* dev = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        auto* page = dynamic_cast<CComputerTgtPage*>(dev->GetPage());
        ASSERT_TRUE(page);
        page->show();
        page->Formats()->setCurrentIndex(FORMAT_MPEG4);
        CTargetHandler* mp4 = dev->GetCurrentHandler();
        ASSERT_EQ(mp4, dev->GetHandler(FORMAT_MPEG4));
        mp4->SelectProfile(2);
        mp4->GetVideoBitrateRange(lo, hi);
        ASSERT_LT(lo, hi);
        AnswerFormatDlg(2, lo, true);
        QTest::mouseClick(page->SettingsButton(), Qt::LeftButton);
        EXPECT_EQ(mp4->GetCurrentProfile(), 2);
        EXPECT_EQ(mp4->m_video.bitrate, lo);
        // Cancel stores nothing: the choice made with OK stays the stored one.
        AnswerFormatDlg(3, hi, false);
        QTest::mouseClick(page->SettingsButton(), Qt::LeftButton);
        EXPECT_EQ(mp4->GetCurrentProfile(), 2);
        EXPECT_EQ(mp4->m_video.bitrate, lo);
        page->hide();
    }
    auto doc = CreateQuenlixDoc();
    AttachDevicePages(*doc);
    auto* dev = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
    auto* page = dynamic_cast<CComputerTgtPage*>(dev->GetPage());
    ASSERT_TRUE(page);
    // Before the page is restored the handlers have their first settings.
    EXPECT_EQ(dev->GetHandler(FORMAT_MPEG4)->GetCurrentProfile(), 0);
    page->show();
    CTargetHandler* mp4 = dev->GetHandler(FORMAT_MPEG4);
    EXPECT_EQ(mp4->GetCurrentProfile(), 2);
    EXPECT_EQ(mp4->m_video.bitrate, lo);
    // A format that never went through the dialog keeps its first profile.
    EXPECT_EQ(dev->GetHandler(FORMAT_3GP)->GetCurrentProfile(), 0);
    page->hide();
}

} // namespace

#include "CellPhoneTgtPage.h"

#include "devices/CellPhoneTgtDev.h"

namespace {

// Serves the queue as the task list does, until it is idle.
void RunQueue(CQuenlixDoc& doc) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool idle = false;
    while (!idle && std::chrono::steady_clock::now() < deadline) {
        std::string text;
        float progress = 0;
        doc.ProcessQueue(idle, text, progress);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(PagesTest, ThePhoneKeepsFolderAndProfileAndGets3gpFiles) {
    auto phonePage = [](CQuenlixDoc& doc) {
        return dynamic_cast<CCellPhoneTgtPage*>(doc.FindDeviceByGuid(DEVICEID_CELLPHONE_TARGET)->GetPage());
    };
    {
        auto doc = CreateQuenlixDoc();
        AttachDevicePages(*doc);
        CCellPhoneTgtPage* page = phonePage(*doc);
        ASSERT_TRUE(page);
        page->show();
        EXPECT_EQ(page->Profiles()->currentIndex(), 0);
        ASSERT_GE(page->Profiles()->count(), 5);
        page->Profiles()->setCurrentIndex(4);
        page->Combo()->SelectFolder(out.string());
        emit page->Combo()->activated(page->Combo()->currentIndex());
        EXPECT_EQ(page->List()->GetFolderPath(), out.string());
        page->hide();
    }
    {
        // A page that is never shown stores nothing.
        auto doc = CreateQuenlixDoc();
        AttachDevicePages(*doc);
    }
    auto doc = CreateQuenlixDoc();
    AttachDevicePages(*doc);
    CCellPhoneTgtPage* page = phonePage(*doc);
    auto* phone = static_cast<CCellPhoneTgtDev*>(doc->FindDeviceByGuid(DEVICEID_CELLPHONE_TARGET));
    auto* srcPage = dynamic_cast<CComputerSrcPage*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE)->GetPage());
    {
        CQuenlixView view(*doc);
        view.resize(800, 600);
        view.show();
        doc->Notify(NOTIFY_SELECT_TARGET, LPARAM(&DEVICEID_CELLPHONE_TARGET));
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(page->Profiles()->currentIndex(), 4);
        EXPECT_EQ(phone->GetHandler().GetCurrentProfile(), 4);
        EXPECT_EQ(page->List()->GetFolderPath(), out.string());
        EXPECT_EQ(phone->GetFolderPath(), out.string());

        srcPage->Combo()->SelectFolder(src.string());
        emit srcPage->Combo()->activated(srcPage->Combo()->currentIndex());
        ASSERT_EQ(Names(*srcPage->List()), (std::vector<std::string>{"sub", "one.mp4", "song.wav", "two.mp4"}));
        ClickCheck(*srcPage->List(), 1);
        QTest::mouseClick(view.TransferButton(), Qt::LeftButton);
        EXPECT_EQ(doc->QueuedTasks().size(), 1u);
        RunQueue(*doc);
        ASSERT_TRUE(doc->IsIdle());
        ASSERT_TRUE(fs::exists(out / "one.3gp"));
        const auto probe = codecs::test::Probe((out / "one.3gp").string());
        EXPECT_EQ(probe.count("video.codec_name") ? probe.at("video.codec_name") : "", "h264");
        EXPECT_EQ(probe.count("video.width") ? probe.at("video.width") : "", "176");
        EXPECT_EQ(probe.count("video.height") ? probe.at("video.height") : "", "144");
        EXPECT_NE(probe.count("audio.codec_name"), 0u);
        EXPECT_EQ(Names(*page->List()), (std::vector<std::string>{"one.3gp"}));
    }
}

} // namespace

namespace {

TEST_F(PagesTest, TheAllColumnsHeadingChecksEveryFileOrNone) {
    CMediaListCtrl list;
    list.Options().showAudio = true;
    list.resize(312, 400);
    list.show();
    list.ShowFolder(src.string());
    auto marks = [&] {
        std::vector<bool> m;
        for (const auto& r : list.Model().Rows())
            m.push_back(r.checked);
        return m;
    };
    QWidget* header = list.Header();
    ASSERT_EQ(header->height(), CMediaListCtrl::kHeaderHeight);
    list.grab();
    ClickCheck(list, 2);
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(CMediaListCtrl::kCheckWidth / 2, 10));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, true, true})); // folders keep theirs
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(CMediaListCtrl::kCheckWidth / 2, 10));
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));
    // A click on another heading changes nothing.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(CMediaListCtrl::kCheckWidth + 20, 10));
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));
}

} // namespace

#include "MlcEdit.h"
#include "PropertiesDlg.h"

namespace {

TEST_F(PagesTest, RenameInPlaceWithItsKeysAndChecks) {
    QWidget window;
    window.resize(400, 420);
    auto* list = new CMediaListCtrl(&window);
    list->Options().showAudio = true;
    list->setGeometry(0, 0, 312, 400);
    window.show();
    int changes = 0;
    std::vector<medialist::RenameOutcome> failures;
    list->onFilesChanged = [&] { ++changes; };
    list->onRenameFailed = [&](medialist::RenameOutcome o, const std::string&) { failures.push_back(o); };
    list->ShowFolder(src.string());
    auto renameRow = [&](int row) {
        list->SetSelectedRows({row});
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F2);
        return list->RenameEdit()->isVisible();
    };

    // F2 on a folder does nothing.
    EXPECT_FALSE(renameRow(0));
    // F2, a new name and Enter.
    ASSERT_TRUE(renameRow(1));
    EXPECT_EQ(list->RenameEdit()->text(), QStringLiteral("one"));
    list->RenameEdit()->setText(QStringLiteral("uno"));
    QTest::keyClick(list->RenameEdit(), Qt::Key_Return);
    EXPECT_FALSE(list->RenameEdit()->isVisible());
    EXPECT_TRUE(fs::exists(src / "uno.mp4"));
    EXPECT_FALSE(fs::exists(src / "one.mp4"));
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"sub", "song.wav", "two.mp4", "uno.mp4"}));
    EXPECT_EQ(changes, 1);
    // Escape leaves the file alone.
    ASSERT_TRUE(renameRow(3));
    list->RenameEdit()->setText(QStringLiteral("otro"));
    QTest::keyClick(list->RenameEdit(), Qt::Key_Escape);
    EXPECT_TRUE(fs::exists(src / "uno.mp4"));
    // Another file's name and a name with a separator are refused and reported.
    ASSERT_TRUE(renameRow(3));
    list->RenameEdit()->setText(QStringLiteral("two"));
    QTest::keyClick(list->RenameEdit(), Qt::Key_Return);
    ASSERT_TRUE(renameRow(3));
    list->RenameEdit()->setText(QStringLiteral("../fuera"));
    QTest::keyClick(list->RenameEdit(), Qt::Key_Return);
    EXPECT_EQ(failures, (std::vector<medialist::RenameOutcome>{medialist::RenameOutcome::AlreadyExists,
                                                               medialist::RenameOutcome::InvalidName}));
    EXPECT_TRUE(fs::exists(src / "uno.mp4"));
    EXPECT_TRUE(fs::exists(src / "two.mp4"));
    EXPECT_FALSE(fs::exists(root / "fuera.mp4"));
    // Losing the focus commits.
    ASSERT_TRUE(renameRow(3));
    list->RenameEdit()->setText(QStringLiteral("tres"));
    // The focus goes elsewhere (sent directly: an inactive offscreen window moves no focus).
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(list->RenameEdit(), &focusOut);
    EXPECT_TRUE(fs::exists(src / "tres.mp4"));
    EXPECT_EQ(changes, 2);
    // A re-listing while the name is typed ends the rename: nothing moves afterwards.
    ASSERT_TRUE(renameRow(3));
    list->RenameEdit()->setText(QStringLiteral("cuatro"));
    list->Refresh();
    EXPECT_FALSE(list->RenameEdit()->isVisible());
    EXPECT_FALSE(list->Model().Renaming());
    EXPECT_TRUE(fs::exists(src / "tres.mp4"));
}

TEST_F(PagesTest, DeleteAsksFirstAndPropertiesShowTheFilesFacts) {
    CMediaListCtrl list;
    list.resize(312, 400);
    list.show();
    list.ShowFolder(src.string());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"sub", "one.mp4", "two.mp4"}));
    int changes = 0;
    list.onFilesChanged = [&] { ++changes; };
    bool answer = false;
    list.askDelete = [&] { return answer; };
    list.SetSelectedRows({0, 2}); // a folder is never deleted
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_TRUE(fs::exists(src / "two.mp4"));
    EXPECT_EQ(changes, 0);
    answer = true;
    list.SetSelectedRows({0, 2});
    list.DeleteSelected();
    EXPECT_FALSE(fs::exists(src / "two.mp4"));
    EXPECT_TRUE(fs::is_directory(src / "sub"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"sub", "one.mp4"}));
    EXPECT_EQ(changes, 1);

    list.SetSelectedRows({1});
    std::vector<std::pair<std::string, std::string>> shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<CPropertiesDlg*>(w); dlg && dlg->isVisible()) {
                shown = dlg->Properties();
                dlg->accept();
            }
    });
    list.ShowProperties();
    std::map<std::string, std::string> facts(shown.begin(), shown.end());
    EXPECT_EQ(facts["Contiene vídeo"], "Sí");
    EXPECT_EQ(facts["Anchura de vídeo"], "320");
    EXPECT_EQ(facts["Altura de vídeo"], "240");
    EXPECT_EQ(facts["Contiene audio"], "Sí");
}

} // namespace

#include "FolderListPage.h"
#include "SonyPS3TgtPage.h"

#include "devices/ConsoleScan.h"
#include "devices/ITunesTgtDev.h"
#include "devices/SonyPS3TgtDev.h"
#include "devices/SonyPSPSrcDev.h"

namespace {

TEST_F(PagesTest, ConsolePagesListTheConsoleAndTheGamesConsoleFolderTakesTheTransfer) {
    const fs::path console = root / "console";
    fs::create_directories(console / "PSP");
    fs::create_directories(console / "VIDEO");
    fs::create_directories(console / "MUSIC");
    fs::copy_file(src / "two.mp4", console / "VIDEO" / "consola.mp4");
    std::vector<std::string> mounts = {(root / "stick").string(), console.string()};
    fs::create_directories(root / "stick");
    SetConsoleMountSource([&mounts] { return mounts; });
    {
        auto doc = CreateQuenlixDoc();
        AttachDevicePages(*doc);
        auto* pspSrc = static_cast<CSonyPSPSrcDev*>(doc->FindDeviceByGuid(DEVICEID_HANDHELD_SOURCE));
        auto* ps3 = static_cast<CSonyPS3TgtDev*>(doc->FindDeviceByGuid(DEVICEID_CONSOLE_TARGET));
        auto* itunes = static_cast<CITunesTgtDev*>(doc->FindDeviceByGuid(DEVICEID_IPOD_TARGET));
        auto* pspPage = dynamic_cast<CFolderListPage*>(pspSrc->GetPage());
        auto* ps3Page = dynamic_cast<CSonyPS3TgtPage*>(ps3->GetPage());
        auto* itunesPage = dynamic_cast<CFolderListPage*>(itunes->GetPage());
        ASSERT_TRUE(pspPage && ps3Page && itunesPage);
        ASSERT_TRUE(pspSrc->IsAvailable());

        pspPage->show();
        ASSERT_EQ(Names(*pspPage->List()), (std::vector<std::string>{"consola.mp4"}));
        ps3Page->show();
        ps3Page->Combo()->SelectFolder(out.string());
        emit ps3Page->Combo()->activated(ps3Page->Combo()->currentIndex());
        EXPECT_EQ(ps3->GetFolderPath(), out.string());

        ClickCheck(*pspPage->List(), 0);
        doc->AddTasks(pspSrc, nullptr, ps3); // what Transfer does with the two pages' devices
        EXPECT_EQ(doc->QueuedTasks().size(), 1u);
        RunQueue(*doc);
        ASSERT_TRUE(fs::exists(out / "consola.mp4"));
        const auto probe = codecs::test::Probe((out / "consola.mp4").string());
        EXPECT_EQ(probe.count("video.codec_name") ? probe.at("video.codec_name") : "", "h264");
        EXPECT_EQ(Names(*ps3Page->List()), (std::vector<std::string>{"consola.mp4"}));

        // The console goes away: its page shows nothing, not another folder.
        mounts.clear();
        doc->Notify(NOTIFY_DEVICE_REMOVAL, 0);
        EXPECT_FALSE(pspSrc->IsAvailable());
        EXPECT_TRUE(pspPage->List()->Model().Rows().empty());

        // The iTunes page lists its folder's files, audio included, without folders.
        const fs::path library = root / "itunes";
        itunes->SetDeviceFolder(library.string());
        fs::create_directories(library / "carpeta");
        fs::copy_file(src / "one.mp4", library / "one.mp4");
        std::ofstream(library / "tema.m4a") << "";
        itunesPage->show();
        EXPECT_EQ(Names(*itunesPage->List()), (std::vector<std::string>{"one.mp4", "tema.m4a"}));
        pspPage->hide();
        ps3Page->hide();
        itunesPage->hide();
    }
    SetConsoleMountSource(nullptr);
}

} // namespace

namespace {

TEST_F(PagesTest, ARenameInOneComputerListRefreshesBothAndKeepsTheChecks) {
    auto doc = CreateQuenlixDoc();
    AttachDevicePages(*doc);
    auto* srcPage = dynamic_cast<CComputerSrcPage*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE)->GetPage());
    auto* tgtPage = dynamic_cast<CComputerTgtPage*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET)->GetPage());
    CQuenlixView view(*doc);
    view.resize(800, 600);
    view.show();
    doc->Notify(NOTIFY_SELECT_TARGET, LPARAM(&DEVICEID_COMPUTER_TARGET));
    for (CFolderCombo* combo : {srcPage->Combo(), tgtPage->Combo()}) {
        combo->SelectFolder(src.string());
        emit combo->activated(combo->currentIndex());
    }
    CMediaListCtrl& source = *srcPage->List();
    ClickCheck(source, 3); // two.mp4
    CMediaListCtrl& target = *tgtPage->List();
    target.SetSelectedRows({1}); // one.mp4
    target.setFocus();
    QTest::keyClick(&target, Qt::Key_F2);
    ASSERT_TRUE(target.RenameEdit()->isVisible());
    target.RenameEdit()->setText(QStringLiteral("primero"));
    QTest::keyClick(target.RenameEdit(), Qt::Key_Return);
    const std::vector<std::string> expected{"sub", "primero.mp4", "song.wav", "two.mp4"};
    EXPECT_EQ(Names(target), expected);
    EXPECT_EQ(Names(source), expected);
    EXPECT_EQ(source.Model().CheckedPaths(), (std::vector<std::string>{(src / "two.mp4").string()}));
}

} // namespace

// The combo's places carry the desktop theme's icons: the pixels are those of the installed
// Adwaita files.
TEST_F(PagesTest, TheFolderComboShowsEachPlaceWithItsThemeIcon) {
    CFolderCombo combo;
    combo.SelectFolder(src.string());
    ASSERT_GT(combo.count(), 3);
    auto same = [](const QIcon& icon, const char* file) {
        const QImage want = QImage(QString::fromLatin1(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage got = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return !want.isNull() && got == want;
    };
    int folders = 0, computer = 0;
    for (int i = 0; i < combo.count(); ++i) {
        const std::string name = LocationIconName(combo.Entries()[std::size_t(i)].location);
        EXPECT_FALSE(combo.itemIcon(i).isNull()) << combo.itemText(i).toStdString();
        if (name == "folder") {
            ++folders;
            EXPECT_TRUE(same(combo.itemIcon(i), "/usr/share/icons/Adwaita/16x16/places/folder.png"));
        } else if (name == "computer") {
            ++computer;
            EXPECT_EQ(combo.itemText(i), QStringLiteral("Equipo"));
            EXPECT_EQ(combo.itemData(i, Qt::UserRole + 1).toInt(), 1) << "indented by its depth";
            EXPECT_TRUE(same(combo.itemIcon(i), "/usr/share/icons/Adwaita/16x16/devices/computer.png"));
        }
    }
    EXPECT_GE(folders, 1);
    EXPECT_EQ(computer, 1);
    // The list's generic pictures are the theme's 48-pixel ones.
    const struct {
        int id;
        const char* file;
    } generic[] = {{341, "/usr/share/icons/Adwaita/48x48/places/folder.png"},
                   {342, "/usr/share/icons/Adwaita/48x48/mimetypes/video-x-generic.png"},
                   {351, "/usr/share/icons/Adwaita/48x48/mimetypes/audio-x-generic.png"}};
    for (const auto& g : generic) {
        CAlphaBitmap b;
        ASSERT_TRUE(b.LoadFromResource(g.id));
        EXPECT_EQ(b.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  QImage(QString::fromLatin1(g.file)).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << g.id;
    }

    EXPECT_STREQ(LocationIconName(shell::Location()), "user-desktop");
    EXPECT_STREQ(LocationIconName(shell::Location::Home()), "user-home");
    EXPECT_STREQ(LocationIconName(shell::Location({"computer", "/"})), "drive-harddisk");
    EXPECT_STREQ(LocationIconName(shell::Location({"computer", "/media/usb"})), "drive-removable-media");
}
