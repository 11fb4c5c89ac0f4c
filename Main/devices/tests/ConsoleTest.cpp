// Console devices: the console scan over ordered volume lists, and transfers through the
// document into a fake console volume (a folder holding "PSP", "VIDEO", "MUSIC") and the games
// console folder, checked with ffprobe.
#include "devices/ConsoleScan.h"
#include "devices/ComponentSetup.h"
#include "devices/SonyPS3TgtDev.h"
#include "devices/SonyPSPSrcDev.h"
#include "devices/SonyPSPTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/DocumentView.h"
#include "engine/FilterLibraryInterfaces.h"
#include "engine/Notifications.h"

#include "com/Com.h"
#include "registry/ProfileSettings.h"

#include "TransferFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

using transfer_test::Fixture;
using transfer_test::Run;

fs::path Scratch(const std::string& name) {
    const char* data = std::getenv("SUITE_TEST_DATA");
    const fs::path dir = fs::path(data ? data : "/tmp") / ("console-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// "key=value" lines of ffprobe for one stream kind.
std::map<std::string, std::string> Probe(const std::string& path, const char* select, const char* entries) {
    return transfer_test::KeyValues(Run(std::string("ffprobe -v error -of default=nw=1 ") + select + " -show_entries " +
                                        entries + " '" + path + "'"));
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Finished : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override { count += code == NOTIFY_TASK_FINISHED; }
    int count = 0;
};

} // namespace

TEST(ConsoleScan, FirstVolumeWithAPspFolder) {
    const fs::path root = Scratch("scan");
    for (const char* d : {"stick", "psp1/PSP", "psp1/VIDEO", "psp2/PSP", "lower/psp", "lower/Video", "novideo/PSP"})
        fs::create_directories(root / d);
    fs::create_directories(root / "file");
    std::ofstream(root / "file" / "PSP") << "not a folder";
    const std::string r = root.string();
    const struct {
        std::vector<std::string> mounts;
        std::string found; // root, "" for none
        std::string video;
    } cases[] = {
        {{r + "/stick", r + "/psp1"}, r + "/psp1", r + "/psp1/VIDEO"},
        {{r + "/psp2", r + "/psp1"}, r + "/psp2", r + "/psp2/VIDEO"},
        {{r + "/psp1", r + "/psp2"}, r + "/psp1", r + "/psp1/VIDEO"},
        {{r + "/lower"}, r + "/lower", r + "/lower/Video"},
        {{r + "/novideo"}, r + "/novideo", r + "/novideo/VIDEO"},
        {{r + "/file", r + "/stick"}, "", ""},
        {{r + "/missing"}, "", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        const auto found = FindHandheldConsole(c.mounts);
        EXPECT_EQ(found ? found->root : "", c.found) << (c.mounts.empty() ? "none" : c.mounts[0]);
        if (found) {
            EXPECT_EQ(found->video, c.video);
            EXPECT_EQ(found->music, c.found + "/MUSIC");
        }
    }
}

class ConsoleTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTransferComponents();
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        volume = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(volume / "console" / "PSP");
        fs::create_directories(volume / "console" / "VIDEO");
        fs::create_directories(volume / "console" / "MUSIC");
        fs::create_directories(volume / "stick");
        mounts = {(volume / "stick").string(), (volume / "console").string()};
        SetConsoleMountSource([this] { return mounts; });
        doc = CreateQuenlixDoc();
        doc->AddView(&news);
        source = static_cast<CSourceDevice*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
    }
    void TearDown() override {
        doc->RemoveView(&news);
        doc.reset();
        SetConsoleMountSource(nullptr);
        SetUserInterface(previous);
        fs::remove_all(volume);
    }
    void TransferTo(CTargetDevice* to, const std::vector<std::string>& files) {
        doc->AddTasks(source, &files, to);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool idle = false;
        while (!idle && std::chrono::steady_clock::now() < deadline) {
            std::string text;
            float progress = 0;
            doc->ProcessQueue(idle, text, progress);
            if (!idle)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(doc->IsIdle());
    }
    static std::string Clip() {
        return Fixture("clip-2997-169-51.mp4", "-f lavfi -i testsrc2=size=320x180:rate=30000/1001 -f lavfi -i "
                                               "sine=frequency=440:sample_rate=48000 -t 1.5 -c:v libx264 -pix_fmt "
                                               "yuv420p -c:a aac -ac 6");
    }
    static std::string Audio() {
        return Fixture("audio-only.m4a", "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1.5 -c:a aac -ac 2");
    }

    std::shared_ptr<CConsoleUserInterface> ui;
    std::shared_ptr<IUserInterface> previous;
    fs::path volume;
    std::vector<std::string> mounts;
    std::unique_ptr<CQuenlixDoc> doc;
    Finished news;
    CSourceDevice* source = nullptr;
};

TEST_F(ConsoleTransfer, HandheldGetsVideoInVideoAndAudioInMusic) {
    auto* psp = static_cast<CSonyPSPTgtDev*>(doc->FindDeviceByGuid(DEVICEID_HANDHELD_TARGET));
    auto* pspSource = static_cast<CSonyPSPSrcDev*>(doc->FindDeviceByGuid(DEVICEID_HANDHELD_SOURCE));
    ASSERT_TRUE(psp->IsAvailable());
    ASSERT_TRUE(pspSource->IsAvailable());
    EXPECT_EQ(pspSource->GetDeviceFolder(), (volume / "console" / "VIDEO").string());
    EXPECT_EQ(psp->GetMusicFolder(), (volume / "console" / "MUSIC").string());

    TransferTo(psp, {Clip()});
    EXPECT_EQ(news.count, 1);
    EXPECT_EQ(ui->ErrorCount(), 0);
    ASSERT_EQ(Names(volume / "console" / "VIDEO"), std::vector<std::string>{"clip-2997-169-51.mp4"});
    const std::string video = (volume / "console" / "VIDEO" / "clip-2997-169-51.mp4").string();
    auto v = Probe(video, "-select_streams v:0", "stream=codec_name,width,height,r_frame_rate");
    EXPECT_EQ(v["codec_name"], "h264");
    EXPECT_LE(std::stoi(v["width"]), 320);
    EXPECT_LE(std::stoi(v["height"]), 240);
    EXPECT_EQ(v["r_frame_rate"], "30000/1001");
    auto a = Probe(video, "-select_streams a:0", "stream=codec_name,sample_rate");
    EXPECT_EQ(a["codec_name"], "aac");
    EXPECT_EQ(a["sample_rate"], "48000");

    // Audio goes to MUSIC as WAV, through the filter library's WAV writer when it is installed.
    ComPtr<IBaseFilter> writer;
    const bool wavWriter = SUCCEEDED(CoCreateInstance(CLSID_WavWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                      writer.GetVoidAddress()));
    writer = nullptr;
    TransferTo(psp, {Audio()});
    if (!wavWriter) {
        EXPECT_EQ(news.count, 1);
        EXPECT_EQ(ui->ErrorCount(), 1);
        EXPECT_TRUE(Names(volume / "console" / "MUSIC").empty());
        return;
    }
    EXPECT_EQ(news.count, 2);
    ASSERT_EQ(Names(volume / "console" / "MUSIC"), std::vector<std::string>{"audio-only.wav"});
    const std::string wav = (volume / "console" / "MUSIC" / "audio-only.wav").string();
    EXPECT_EQ(Probe(wav, "", "format=format_name")["format_name"], "wav");
    EXPECT_EQ(Probe(wav, "-select_streams a:0", "stream=codec_name")["codec_name"].substr(0, 3), "pcm");
    EXPECT_TRUE(Probe(wav, "-select_streams v", "stream=codec_name").empty());
}

TEST_F(ConsoleTransfer, ARemovedConsoleFailsTheTransfer) {
    auto* psp = static_cast<CSonyPSPTgtDev*>(doc->FindDeviceByGuid(DEVICEID_HANDHELD_TARGET));
    ASSERT_TRUE(psp->IsAvailable());
    const std::vector<std::string> files{Clip()};
    doc->AddTasks(source, &files, psp); // queued while connected
    mounts = {(volume / "stick").string()};
    doc->Notify(NOTIFY_DEVICE_REMOVAL, 0);
    EXPECT_FALSE(psp->IsAvailable());
    EXPECT_FALSE(doc->FindDeviceByGuid(DEVICEID_HANDHELD_SOURCE)->IsAvailable());
    TransferTo(psp, {});
    EXPECT_EQ(news.count, 0);
    EXPECT_GE(ui->ErrorCount(), 1);
    EXPECT_TRUE(Names(volume / "console" / "VIDEO").empty());
    // Plugged in again.
    mounts.push_back((volume / "console").string());
    doc->Notify(NOTIFY_DEVICE_ARRIVAL, 0);
    EXPECT_TRUE(psp->IsAvailable());
}

TEST_F(ConsoleTransfer, GamesConsoleWritesIntoItsFolderAndKeepsIt) {
    auto* ps3 = static_cast<CSonyPS3TgtDev*>(doc->FindDeviceByGuid(DEVICEID_CONSOLE_TARGET));
    ASSERT_TRUE(ps3->IsAvailable());
    const fs::path folder = volume / "ps3 videos";
    fs::create_directories(folder);
    ps3->SetFolderPath(folder.string());
    TransferTo(ps3, {Clip()});
    EXPECT_EQ(news.count, 1);
    ASSERT_EQ(Names(folder), std::vector<std::string>{"clip-2997-169-51.mp4"});
    auto v = Probe((folder / "clip-2997-169-51.mp4").string(), "-select_streams v:0",
                   "stream=codec_name,width,height,r_frame_rate");
    EXPECT_EQ(v["codec_name"], "h264");
    EXPECT_LE(std::stoi(v["width"]), 1920);
    EXPECT_LE(std::stoi(v["height"]), 1080);
    EXPECT_EQ(v["r_frame_rate"], "24/1");
    doc->RemoveView(&news);
    doc.reset(); // program end
    EXPECT_EQ(registry::ProfileSettings("Castrona", "Sarvodan").GetProfileString("Sony Playstation 3", "TargetDirectory"),
              folder.string());
    doc = CreateQuenlixDoc();
    doc->AddView(&news);
    EXPECT_EQ(static_cast<CSonyPS3TgtDev*>(doc->FindDeviceByGuid(DEVICEID_CONSOLE_TARGET))->GetFolderPath(),
              folder.string());
}
