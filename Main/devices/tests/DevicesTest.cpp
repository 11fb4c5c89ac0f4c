// The document's fixed device list and the computer devices' side of a transfer.
#include "devices/CellPhoneTgtDev.h"
#include "devices/ComputerSrcDev.h"
#include "devices/ConsoleScan.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/TranscodeTask.h"

#include "registry/ProfileSettings.h"
#include "system/KnownFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(StandardDevices, FifteenDevicesInTheirOrder) {
    struct Row {
        const char* name;
        GUID id;
        int direction;
        bool available;
    } rows[] = {
        {"Mi PC", DEVICEID_COMPUTER_SOURCE, 0, true},
        {"DVD de vídeo", DEVICEID_VIDEODVD_SOURCE, 0, true},
        {"YouTube", DEVICEID_ONLINE_SOURCE, 0, true},
        {"Presentación de diapositivas", DEVICEID_SLIDESHOW_SOURCE, 0, true},
        {"CD de audio", DEVICEID_AUDIOCD_SOURCE, 0, true},
        {"Quibbin", DEVICEID_HANDHELD_SOURCE, 0, false},
        {"Mi PC", DEVICEID_COMPUTER_TARGET, 1, true},
        {"DVD de vídeo", DEVICEID_VIDEODVD_TARGET, 1, true},
        {"Vídeo Blu-Ray", DEVICEID_BLURAY_TARGET, 1, true},
        {"CD de audio", DEVICEID_AUDIOCD_TARGET, 1, true},
        {"Teléfono móvil", DEVICEID_CELLPHONE_TARGET, 1, true},
        {"Quibbin", DEVICEID_HANDHELD_TARGET, 1, false},
        {"Sony Playstation 3", DEVICEID_CONSOLE_TARGET, 1, true},
        {"Apple iPod", DEVICEID_IPOD_TARGET, 1, true},
        {"Apple iPhone", DEVICEID_IPHONE_TARGET, 1, true},
    };
    SetConsoleMountSource([] { return std::vector<std::string>{}; }); // no console connected
    auto doc = CreateQuenlixDoc();
    const auto& devices = doc->GetDevices();
    ASSERT_EQ(devices.size(), std::size(rows));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i]->GetName(), rows[i].name) << i;
        EXPECT_EQ(devices[i]->GetGuid(), rows[i].id) << i;
        EXPECT_EQ(devices[i]->GetDirection(), rows[i].direction) << i;
        EXPECT_EQ(devices[i]->IsAvailable(), rows[i].available) << i;
        EXPECT_EQ(devices[i]->GetDocument(), doc.get());
    }
    EXPECT_TRUE(dynamic_cast<CComputerSrcDev*>(doc->FindDeviceByName("Mi PC", 0)));
    EXPECT_TRUE(dynamic_cast<CComputerTgtDev*>(doc->FindDeviceByName("Mi PC", 1)));
    // Send-to: an unknown name and a device that is not available both refuse the files.
    EXPECT_FALSE(doc->SendTo("Nadie", {"/m/a.mp4"}));
    EXPECT_FALSE(doc->SendTo("Quibbin", {"/m/a.mp4"}));
    EXPECT_TRUE(doc->IsIdle());
}

// The phone page stores its folder and profile only after it restored them, and a profile
// outside the list is neither stored nor applied.
TEST(CellPhoneTarget, FolderAndProfileSurviveARestartOnlyWhenShown) {
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    {
        auto doc = CreateQuenlixDoc();
        auto* phone = dynamic_cast<CCellPhoneTgtDev*>(doc->FindDeviceByGuid(DEVICEID_CELLPHONE_TARGET));
        ASSERT_TRUE(phone);
        EXPECT_EQ(phone->GetHandler().GetFileExtension(), "3gp");
        phone->StoreSettings("/never/shown", 3); // page never shown: nothing written
        EXPECT_EQ(profile.GetProfileString("Teléfono móvil", "TargetDirectory", "unset"), "unset");
        std::string videos;
        sys::GetKnownFolder(CSIDL_MYVIDEO, videos);
        EXPECT_EQ(phone->RestoreSettings(), videos) << "first start: My Videos";
        EXPECT_EQ(phone->GetHandler().GetCurrentProfile(), 0);
        phone->StoreSettings("/media/phone/Video", 4);
    }
    {
        auto doc = CreateQuenlixDoc();
        auto* phone = dynamic_cast<CCellPhoneTgtDev*>(doc->FindDeviceByGuid(DEVICEID_CELLPHONE_TARGET));
        EXPECT_EQ(phone->RestoreSettings(), "/media/phone/Video");
        EXPECT_EQ(phone->GetFolderPath(), "/media/phone/Video");
        EXPECT_EQ(phone->GetHandler().GetCurrentProfile(), 4);
        phone->StoreSettings("/media/phone/Video", -1); // nothing selected: the profile is kept
    }
    EXPECT_EQ(profile.GetProfileInt("Teléfono móvil", "TargetProfile", 0), 4u);
    profile.WriteProfileInt("Teléfono móvil", "TargetProfile", 99);
    auto doc = CreateQuenlixDoc();
    auto* phone = dynamic_cast<CCellPhoneTgtDev*>(doc->FindDeviceByGuid(DEVICEID_CELLPHONE_TARGET));
    phone->GetHandler().SelectProfile(2);
    phone->RestoreSettings();
    EXPECT_EQ(phone->GetHandler().GetCurrentProfile(), 2) << "an index outside the list changes nothing";
}

class ComputerTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tgt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        doc = CreateQuenlixDoc();
        source = static_cast<CSourceDevice*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
        target = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        target->SetFolderPath(dir.string());
    }
    void TearDown() override {
        doc.reset();
        std::filesystem::remove_all(dir);
    }
    void Touch(const std::string& name) { std::ofstream(dir / name) << "x"; }

    std::filesystem::path dir;
    std::unique_ptr<CQuenlixDoc> doc;
    CSourceDevice* source = nullptr;
    CComputerTgtDev* target = nullptr;
};

TEST_F(ComputerTargetTest, FormatNamesAndChoice) {
    std::vector<std::string> names;
    target->GetFormatNames(names);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "MPEG-2");
    EXPECT_EQ(names.back(), "LAME MP3 Encoded Audio (MP3)");
    EXPECT_EQ(target->GetCurrentHandler(), target->GetHandler(0));
    target->SelectFormat(10);
    EXPECT_EQ(target->GetCurrentHandler(), nullptr);
    CTranscodeTask task(source, target, "x", "/m/x.mp4", false);
    EXPECT_LT(target->PrepareTarget(source, &task), 0);
}

TEST_F(ComputerTargetTest, OutputNameSkipsExistingFiles) {
    target->SelectFormat(FORMAT_MPEG4);
    Touch("x.mp4");
    Touch("x (2).mp4");
    CTranscodeTask task(source, target, "x", "/m/x.avi", false);
    target->PrepareTarget(source, &task);
    EXPECT_EQ(task.GetOutputPath(), (dir / "x (3).mp4").string());
}

TEST_F(ComputerTargetTest, BluRayFreeNameCoversBothFiles) {
    target->SelectFormat(FORMAT_MPEG2);
    target->GetCurrentHandler()->SelectProfile(3);
    Touch("clip.wav");
    CTranscodeTask task(source, target, "clip", "/m/clip.mp4", false);
    target->PrepareTarget(source, &task);
    EXPECT_EQ(task.GetOutputPath(), (dir / "clip (2).mpeg").string());
    EXPECT_EQ(task.GetOutputFiles(),
              (std::vector<std::string>{(dir / "clip (2).mpv").string(), (dir / "clip (2).wav").string()}));
}

TEST_F(ComputerTargetTest, FailedStartLeavesNothingAndIsNotAnnounced) {
    auto ui = std::make_shared<CConsoleUserInterface>(stdout);
    auto previous = SetUserInterface(ui);
    Touch("keep.mp4");
    std::vector<std::string> files = {"/nonexistent/keep.mp4", "/nonexistent/new.mp4"};
    target->SelectFormat(FORMAT_MPEG4);
    doc->AddTasks(source, &files, target);
    for (int i = 0; i < 5; ++i) {
        bool idle = false;
        std::string text;
        float progress = 0;
        doc->ProcessQueue(idle, text, progress);
    }
    EXPECT_TRUE(doc->IsIdle());
    EXPECT_EQ(ui->ErrorCount(), 2);
    // The file that was there before is untouched; nothing new was left behind.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"keep.mp4"}));
    SetUserInterface(previous);
}

} // namespace
