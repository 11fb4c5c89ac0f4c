// The image step inside the authoring library: an authored folder imaged by the job's worker
// (fuAuthor with the image flag, and fuImage on its own), read back by bd_info.
#include "ImageProbe.h"
#include "TmpDirOverride.h"
#include "Oltaric.h"
#include "StatusCodes.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Posted {
    std::uint32_t message;
    std::uintptr_t wParam;
    bool operator==(const Posted&) const = default;
};

class FuImage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fuimage-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir + "/tmp");
        tmpDir.Set(dir + "/tmp");
    }
    void TearDown() override {
        tmpDir.Restore();
        fs::remove_all(dir);
    }

    TmpDirOverride tmpDir;

    std::unique_ptr<oltaric::AuthoringJob> Job() {
        auto job = std::make_unique<oltaric::AuthoringJob>();
        job->Notify_Window = msg::HandleToDword(queue.Handle());
        std::strcpy(job->BDFolder, (dir + "/BD").c_str());
        std::strcpy(job->Image_File, (dir + "/out/disc.iso").c_str());
        job->Disc_Type = 1;
        job->Title_Count = 1;
        // One second of AC-3 as the title, so the source verification and the authoring
        // sequence have a real input to build a clip from.
        const std::string audio = dir + "/title.ac3";
        const std::string make = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=1:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 '" +
                                 audio + "'";
        EXPECT_EQ(std::system(make.c_str()), 0);
        std::strcpy(job->Title[0].Audio_File[0], audio.c_str());
        job->Title[0].Option_TV_System = 1;
        job->Title[0].Option_Video_Format = 6;
        job->Title[0].Option_Video_Frame_Rate = 1;
        job->Title[0].Option_Video_Aspect_Ratio = 3;
        job->MovieObj_Count = 1;
        job->MovieObj[0].Command_Count = 1;
        job->MovieObj[0].Command[0] = oltaric::NavigationCommand{{0x21, 0x81, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}};
        return job;
    }

    // Status codes and completions until the image step's final status (progress left out).
    std::vector<Posted> Collect() {
        std::vector<Posted> got;
        while (auto m = queue.Queue().Wait(10000ms)) {
            if (m->message == oltaric::WM_BD_STATUS || m->message == oltaric::WM_BD_COMPLETE)
                got.push_back({m->message, m->wParam});
            if (m->message == oltaric::WM_BD_PROGRESS)
                progress.push_back(int(m->lParam));
            if ((m->message == oltaric::BD_MSG_STATUS && (m->wParam == 8800 || m->wParam == 8900 || m->wParam == 1954)) ||
                m->message == oltaric::BD_MSG_COMPLETE || (m->message == oltaric::BD_MSG_STATUS && m->wParam == 8015 && imageOnly))
                break;
        }
        return got;
    }

    std::string dir;
    msg::MessageQueue queue;
    std::vector<int> progress;
    bool imageOnly = false;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

TEST_F(FuImage, AuthoredFolderImagedByTheWorker) {
    fs::create_directories(dir + "/out");
    auto job = Job();
    job->Image_Build_Flag = 1;
    ASSERT_NE(fuAuthor(job.get()), nullptr);
    auto got = Collect();
    const std::vector<Posted> tail = {{oltaric::WM_BD_COMPLETE, 0},    {oltaric::WM_BD_STATUS, 8001},   {oltaric::WM_BD_STATUS, 8011},
                                      {oltaric::WM_BD_STATUS, 8000},   {oltaric::WM_BD_STATUS, 8012},   {oltaric::WM_BD_STATUS, 8015},
                                      {oltaric::WM_BD_COMPLETE, 1000}};
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(std::vector<Posted>(got.end() - std::ptrdiff_t(tail.size()), got.end()), tail);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    const std::string log = ReadAll(dir + "/BD/LogFile.txt");
    EXPECT_NE(log.find("\tBuilding image is in process ... - Code 8012\r\n\tImage file has been built - Code 8015\r\n"),
              std::string::npos)
        << log;

    // libbluray finds in the image what it finds in the folder (and the volume identifier).
    int rcFolder = -1, rcImage = -1;
    std::string folder = udftest::Run("bd_info " + udftest::ShellQuote(dir + "/BD") + " 2>&1", &rcFolder);
    std::string image = udftest::Run("bd_info " + udftest::ShellQuote(dir + "/out/disc.iso") + " 2>&1", &rcImage);
    EXPECT_EQ(rcFolder, 0) << folder;
    EXPECT_EQ(rcImage, 0) << image;
    const std::string volume = "Volume Identifier   : THIS IS MY TITLE\n";
    auto at = image.find(volume);
    ASSERT_NE(at, std::string::npos) << image;
    EXPECT_EQ(image.erase(at, volume.size()), folder);
    EXPECT_EQ(udftest::WalkWithUdfread(dir + "/out/disc.iso"),
              udftest::WalkFolders({{"BDMV", dir + "/BD/BDMV"}, {"CERTIFICATE", dir + "/BD/CERTIFICATE"}}));

    // An image of the folder on its own: no completion message, the log beside the image.
    fs::remove(dir + "/out/disc.iso");
    imageOnly = true;
    progress.clear();
    ASSERT_NE(fuImage(job.get()), nullptr);
    got = Collect();
    EXPECT_EQ(got, (std::vector<Posted>{{oltaric::WM_BD_STATUS, 8001}, {oltaric::WM_BD_STATUS, 8011}, {oltaric::WM_BD_STATUS, 8000},
                                        {oltaric::WM_BD_STATUS, 8012}, {oltaric::WM_BD_STATUS, 8015}}));
    EXPECT_EQ(ReadAll(dir + "/out/LogFile.txt"), "\tImage file build is selected - Code 8001\r\n"
                                                 "\tImage file to be built in compliance with UDF 2.50 - Code 8011\r\n"
                                                 "\tDisc image creation starts ... - Code 8000\r\n"
                                                 "\tBuilding image is in process ... - Code 8012\r\n"
                                                 "\tImage file has been built - Code 8015\r\n");
    EXPECT_TRUE(fs::exists(dir + "/out/disc.iso"));
    EXPECT_TRUE(fs::is_empty(dir + "/tmp"));
}
