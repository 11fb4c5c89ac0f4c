// The audio CD devices: play times and the gauge, track and drive texts, source paths, the tracks
// of a CUE/BIN image (a mixed CD's data track left out), the tasks of ticked tracks and the
// target's titles.
#include "devices/AudioCDSrcDev.h"
#include "devices/AudioCDTgtDev.h"
#include "devices/AudioCdText.h"
#include "devices/DiscHelpers.h"

#include "engine/DeviceTitle.h"
#include "engine/TranscodeTask.h"

#include "DiscEngineClasses.h"
#include "ScratchDataHome.h"
#include "discfiles/OpticalDrives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private folder and XDG_DATA_HOME inside it.
class AudioCdFolder : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("audiocd");
        dir = scratch->Dir();
    }
    void TearDown() override { scratch.reset(); }
    // A CUE sheet over one BIN of `sectors` per track; MODE1 tracks are data.
    std::string MakeImage(const std::vector<std::pair<const char*, int>>& tracks) {
        const fs::path cue = dir / "disc.cue";
        std::ofstream sheet(cue);
        sheet << "FILE \"disc.bin\" BINARY\n";
        int lsn = 0;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "  TRACK %02zu %s\n    INDEX 01 %02d:%02d:%02d\n", i + 1, tracks[i].first,
                          lsn / 4500, lsn / 75 % 60, lsn % 75);
            sheet << line;
            lsn += tracks[i].second;
        }
        std::ofstream(dir / "disc.bin", std::ios::binary).close();
        fs::resize_file(dir / "disc.bin", std::uintmax_t(lsn) * 2352);
        return "cue:" + cue.string();
    }
    std::optional<ScratchDataHome> scratch;
    fs::path dir;
};

} // namespace

TEST(AudioCdText, PlayTimesGaugeAndTrackTexts) {
    EXPECT_EQ(CdPlayTime(10584044), "1:00");
    EXPECT_EQ(CdPlayTime(176400 * 61 + 5), "1:01");
    EXPECT_EQ(CdPlayTime(0), "0:00");
    EXPECT_EQ(CdFillGaugePosition(388080000), 500);
    EXPECT_EQ(CdFillGaugePosition(776160000), 1000);
    EXPECT_EQ(CdFillGaugePosition(0), 0);
    EXPECT_EQ(CdTrackText(1, 13500), "Pista 1\nDuración:\t03:00");
    EXPECT_EQ(CdTrackText(12, 13574), "Pista 12\nDuración:\t03:00");
    EXPECT_EQ(CdTaskName(5), "CD de audio - Pista 5");
}

TEST(AudioCdText, DriveTexts) {
    EXPECT_EQ(CdDriveText("/dev/sr1", true, "MUSICA"), "/dev/sr1 (MUSICA)");
    EXPECT_EQ(CdDriveText("/dev/sr1", true, ""), "/dev/sr1 (CD de audio)");
    EXPECT_EQ(CdDriveText("/dev/sr1", false, ""), "/dev/sr1 (no hay disco)");
}

TEST(AudioCdText, SourcePathsSplitAtTheLastHash) {
    struct Case {
        const char* path;
        bool ok;
        const char* drive;
        int index;
    } cases[] = {
        {"/dev/sr0#4", true, "/dev/sr0", 4},
        {"cue:/a#b/disc.cue#0", true, "cue:/a#b/disc.cue", 0},
        {"/dev/sr0", false, "", 0},
        {"/dev/sr0#", false, "", 0},
        {"/dev/sr0#x", false, "", 0},
        {"/dev/sr0#-1", false, "", 0},
        {"/dev/sr0#99", false, "", 0},
        {"/dev/sr0#3 ", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string drive;
        int index = -1;
        EXPECT_EQ(ParseCdTrackSourcePath(c.path, drive, index), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(drive, c.drive) << c.path;
            EXPECT_EQ(index, c.index) << c.path;
        }
    }
    EXPECT_EQ(CdTrackSourcePath("cue:/x.cue", 4), "cue:/x.cue#4");
}

TEST_F(AudioCdFolder, TickedTracksMakeTasksWithTheirDiscIndexes) {
    const std::string drive = MakeImage({{"AUDIO", 300}, {"AUDIO", 13500}, {"AUDIO", 300}, {"AUDIO", 300}, {"AUDIO", 375}});
    CAudioCDSrcDev source(nullptr, std::make_shared<NoOpticalDrives>());
    ASSERT_TRUE(source.SelectDrive(drive));
    ASSERT_TRUE(source.ReadTracks());
    ASSERT_EQ(source.GetTrackTexts().size(), 5u);
    EXPECT_EQ(source.GetTrackTexts()[1], "Pista 2\nDuración:\t03:00");
    EXPECT_EQ(source.GetSelectedDuration(), 4.0 + 180 + 4 + 4 + 5);
    ASSERT_TRUE(source.CheckTrackNumbers({2, 5}));
    TaskList tasks;
    ASSERT_TRUE(source.CreateTasks(tasks, nullptr, nullptr));
    ASSERT_EQ(tasks.size(), 2u);
    auto* first = dynamic_cast<CTranscodeTask*>(tasks.front().get());
    auto* second = dynamic_cast<CTranscodeTask*>(tasks.back().get());
    EXPECT_EQ(first->GetSourcePath(), drive + "#1");
    EXPECT_EQ(second->GetSourcePath(), drive + "#4");
    EXPECT_EQ(first->GetName(), "CD de audio - Pista 2");
    EXPECT_EQ(second->GetName(), "CD de audio - Pista 5");
    EXPECT_TRUE(first->IsAudioOnly());
    EXPECT_FALSE(source.CheckTrackNumbers({6}));
}

TEST_F(AudioCdFolder, DataTracksOfAMixedCdAreNotListed) {
    const std::string drive = MakeImage({{"MODE1/2352", 600}, {"AUDIO", 300}, {"AUDIO", 375}});
    CAudioCDSrcDev source(nullptr, std::make_shared<NoOpticalDrives>());
    ASSERT_TRUE(source.SelectDrive(drive));
    ASSERT_TRUE(source.ReadTracks());
    ASSERT_EQ(source.GetTrackTexts().size(), 2u);
    // The audio tracks keep their disc numbers.
    EXPECT_EQ(source.GetTrackTexts()[0].rfind("Pista 2\n", 0), 0u);
    EXPECT_EQ(source.GetTrackSourcePath(0), drive + "#1");
    EXPECT_EQ(source.GetTrackSourcePath(1), drive + "#2");
    EXPECT_FALSE(source.CheckTrackNumbers({1}));
    EXPECT_EQ(source.GetSelectedDuration(), 9.0);
}

TEST_F(AudioCdFolder, ADriveWithoutADiscHasNoTracks) {
    CAudioCDSrcDev source(nullptr, std::make_shared<NoOpticalDrives>());
    const std::string drive = "cue:" + (dir / "missing.cue").string();
    ASSERT_TRUE(source.SelectDrive(drive));
    EXPECT_EQ(source.GetDrives().back().text, drive + " (no hay disco)");
    EXPECT_FALSE(source.ReadTracks());
    EXPECT_TRUE(source.GetTrackTexts().empty());
    EXPECT_EQ(source.GetSelectedDuration(), 0.0);
    EXPECT_FALSE(source.SelectDrive("not a drive"));
}

TEST_F(AudioCdFolder, TargetTitlesInListOrderWithPlayTimes) {
    discengines::RegisterDiscEngineClasses();
    CAudioCDTgtDev target(nullptr);
    ASSERT_EQ(target.GetBurnFolder(), (dir / "data" / "Castrona" / "Sarvodan" / "CD Audio Burning").string());
    ASSERT_TRUE(fs::is_directory(target.GetBurnFolder()));
    const fs::path a = fs::path(target.GetBurnFolder()) / "b.side.wav";
    const fs::path b = fs::path(target.GetBurnFolder()) / "a.wav";
    std::ofstream(a).close();
    fs::resize_file(a, 10584044);
    std::ofstream(b).close();
    fs::resize_file(b, 176400 * 125);
    target.trackFiles = [&] { return std::vector<std::string>{a.string(), b.string(), (dir / "gone.wav").string()}; };
    std::list<std::unique_ptr<CDeviceTitle>> titles;
    ASSERT_TRUE(target.GetTitles(titles));
    ASSERT_EQ(titles.size(), 3u);
    auto it = titles.begin();
    EXPECT_EQ((*it)->title, "b.side");
    EXPECT_EQ((*it)->playTime, "1:00");
    ++it;
    EXPECT_EQ((*it)->title, "a");
    EXPECT_EQ((*it)->playTime, "2:05");
    ++it;
    EXPECT_EQ((*it)->playTime, ""); // cannot be read
    EXPECT_EQ(GetFilesSize(target.GetBurnFolder(), "wav"), 10584044 + 176400 * 125);
    EXPECT_NE(target.GetEngine(), nullptr);
}

TEST_F(AudioCdFolder, DeleteFilesInFolderKeepsSubFolders) {
    fs::create_directories(dir / "f" / "sub");
    std::ofstream(dir / "f" / "x.vob").close();
    std::ofstream(dir / "f" / "sub" / "y.vob").close();
    DeleteFilesInFolder((dir / "f").string());
    EXPECT_FALSE(fs::exists(dir / "f" / "x.vob"));
    EXPECT_TRUE(fs::exists(dir / "f" / "sub" / "y.vob"));
}
