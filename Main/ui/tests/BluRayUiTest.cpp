// The Blu-ray target and its page headless over the real Blu-ray engine: the gauge counts what the
// Blu-ray profiles write (.mpv and .wav) against the capacity of each disc type, a folder over
// capacity shows a full gauge and still burns, the titles are the .mpv files, and a burn clears
// the trees of an earlier disc before the image is authored.
#include "BluRayTgtPage.h"

#include "DiscPageFixture.h"
#include "EngineJobWait.h"
#include "ExProgressCtrl.h"
#include "MediaListCtrl.h"

#include "devices/BluRayTgtDev.h"
#include "engine/ConsoleUserInterface.h"

#include "DiscEngineClasses.h"
#include "ScratchDataHome.h"
#include "com/Com.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bluray-ui-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void SparseFile(const fs::path& path, std::uintmax_t size) {
    std::ofstream(path).close();
    fs::resize_file(path, size);
}

// A one-second Blu-ray title as the profiles write it: MPEG-2 video at 1920x1080 and a WAV.
void MakeTitle(const fs::path& folder, const std::string& name) {
    const std::string base = (folder / name).string();
    const std::string video = "ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=1920x1080:rate=25 -t 1 "
                              "-c:v mpeg2video -b:v 4M -f mpeg2video '" + base + ".mpv'";
    const std::string audio = "ffmpeg -nostdin -y -loglevel error -f lavfi -i sine=f=440:sample_rate=48000 -t 1 "
                              "-ac 2 -c:a pcm_s16le '" + base + ".wav'";
    ASSERT_EQ(0, std::system(video.c_str()));
    ASSERT_EQ(0, std::system(audio.c_str()));
}

class BluRayPage : public DiscPageFixture<CBluRayTgtDev, CBluRayTgtPage> {
protected:
    void SetUp() override {
        App();
        MakePage("bluray-page");
        folder = device->GetBurnFolder();
    }
    fs::path folder;
};

TEST_F(BluRayPage, DeviceAndPageBasics) {
    EXPECT_EQ("Vídeo Blu-Ray", device->GetName());
    EXPECT_EQ(fs::path(scratch->Dir() / "data" / "Castrona" / "Sarvodan" / "Blu-Ray Video Burning"), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(365u, page->GetDialogID());
    EXPECT_TRUE(device->CheckTransfer(nullptr));
    EXPECT_EQ(3, device->Handler().GetCurrentProfile());
    ASSERT_EQ(3, page->DiscType()->count());
    EXPECT_EQ("Disco Blu-Ray", page->DiscType()->itemText(0).toStdString());
    EXPECT_EQ("DVD Capa Simple DVD-5 (AVCHD)", page->DiscType()->itemText(1).toStdString());
    EXPECT_EQ("DVD Doble Capa DVD-9 (AVCHD)", page->DiscType()->itemText(2).toStdString());
}

TEST_F(BluRayPage, GaugeCountsTheBluRayFilesOfEachDiscType) {
    page->OnFirstShow();
    EXPECT_EQ(0, page->Gauge()->GetPos());
    // 12,110,004,224 bytes, split between the video and its sound; other files do not count.
    SparseFile(folder / "clip.mpv", 12'000'000'000ULL);
    SparseFile(folder / "clip.wav", 110'004'224ULL);
    SparseFile(folder / "old.mpeg", 3'000'000'000ULL);
    page->RefreshList();
    const struct {
        int type;
        int pos;
    } cases[] = {
        {0, 500},                                        // half a Blu-ray disc
        {1, int(12'110'004'224LL * 1000 / 4'700'000'000LL)}, // over a DVD-5: more than 1000, a full gauge
        {2, int(12'110'004'224LL * 1000 / 8'500'000'000LL)},
        {0, 500},
    };
    for (const auto& c : cases) {
        page->DiscType()->setCurrentIndex(c.type);
        EXPECT_EQ(c.type, device->GetDiscType());
        EXPECT_EQ(c.pos, page->Gauge()->GetPos()) << "disc type " << c.type;
    }
    page->DiscType()->setCurrentIndex(1);
    EXPECT_GT(page->Gauge()->GetPos(), 1000);
    EXPECT_TRUE(fs::exists(folder / "clip.mpv"));
}

TEST_F(BluRayPage, TitlesAreTheVideoFiles) {
    std::ofstream(folder / "b.mpv").close();
    std::ofstream(folder / "b.wav").close();
    std::ofstream(folder / "a.mpv").close();
    std::ofstream(folder / "a.wav").close();
    std::ofstream(folder / "c.mpeg").close();
    // Without a page, the folder's videos.
    std::optional<CBluRayTgtDev> alone;
    alone.emplace(nullptr);
    auto files = alone->GetTitleFiles();
    std::sort(files.begin(), files.end());
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ((folder / "a.mpv").string(), files[0]);
    EXPECT_EQ((folder / "b.mpv").string(), files[1]);
    // With the page, its list, which shows the videos without their sound.
    fs::remove(folder / "c.mpeg");
    page->OnFirstShow();
    files = page->GetAllFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{(folder / "a.mpv").string(), (folder / "b.mpv").string()}), files);
}

TEST_F(BluRayPage, ImageOverCapacityClearsTheEarlierDisc) {
    MakeTitle(folder, "uno");
    SparseFile(folder / "relleno.wav", 5'000'000'000ULL); // no title, but the gauge counts it
    for (const char* stale : {"BDMV/STREAM/00007.m2ts", "BDMV/PLAYLIST/00007.mpls", "CERTIFICATE/BACKUP/id.bdmv"}) {
        fs::create_directories((folder / stale).parent_path());
        std::ofstream(folder / stale) << "earlier disc";
    }
    page->OnFirstShow();
    page->DiscType()->setCurrentIndex(1);
    EXPECT_GT(page->Gauge()->GetPos(), 1000);
    page->VolumeEdit()->setText("MIS VIDEOS");
    const std::string iso = (scratch->Dir() / "disco.iso").string();
    page->chooseIsoPath = [&] { return iso; };
    bool ok = false;
    std::string message;
    page->runProgress = [&](const discengines::EngineJobSlots& job) { return ok = FollowJobToItsEnd(job, message); };
    page->OnCreateIso();
    EXPECT_TRUE(ok) << message;
    EXPECT_TRUE(fs::exists(iso));
    EXPECT_TRUE(fs::exists(folder / "BDMV" / "STREAM" / "00000.m2ts"));
    for (const char* stale : {"BDMV/STREAM/00007.m2ts", "BDMV/PLAYLIST/00007.mpls", "CERTIFICATE/BACKUP/id.bdmv"})
        EXPECT_FALSE(fs::exists(folder / stale)) << stale;
    // The titles stay for the next disc.
    EXPECT_TRUE(fs::exists(folder / "uno.mpv"));
}

} // namespace
