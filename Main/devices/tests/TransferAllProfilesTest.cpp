// Every profile of every format that has its components, on the 4:3 stereo fixture: the
// output exists and ffprobe reads the profile's picture size where the profile fixes one.
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Row {
    int format;
    int profile;
};

class AllProfiles : public ::testing::TestWithParam<Row> {};

TEST_P(AllProfiles, Transfers) {
    RegisterTransferComponents();
    auto ui = std::make_shared<CConsoleUserInterface>(stdout);
    auto previous = SetUserInterface(ui);
    const char* data = std::getenv("SUITE_TEST_DATA");
    const fs::path dir = fs::path(data ? data : "/tmp") / "transfer";
    fs::create_directories(dir);
    const fs::path input = dir / "all-profiles-input.mp4";
    if (!fs::exists(input)) {
        const fs::path tmp = dir / ("tmp-" + std::to_string(::getpid()) + ".mp4");
        ASSERT_EQ(std::system(
                      ("ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine -t 1.5 "
                       "-c:v libx264 -pix_fmt yuv420p -c:a aac '" +
                       tmp.string() + "'")
                          .c_str()),
                  0);
        fs::rename(tmp, input);
    }
    const fs::path out = fs::temp_directory_path() /
                         ("all-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().format) +
                          "-" + std::to_string(GetParam().profile));
    fs::remove_all(out);
    fs::create_directories(out);
    {
        auto doc = CreateQuenlixDoc();
        auto* target = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        auto* source = static_cast<CSourceDevice*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
        target->SetFolderPath(out.string());
        target->SelectFormat(GetParam().format);
        CTargetHandler* h = target->GetCurrentHandler();
        h->SelectProfile(GetParam().profile);
        const bool fixedSize = h->m_video.resizeMode == 1;
        const std::string expectSize =
            std::to_string(h->m_video.width) + "x" + std::to_string(h->m_video.height);
        std::vector<std::string> files = {input.string()};
        doc->AddTasks(source, &files, target);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            bool idle = false;
            std::string text;
            float progress = 0;
            doc->ProcessQueue(idle, text, progress);
            if (idle || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(ui->ErrorCount(), 0);
        const std::string output = (out / ("all-profiles-input." + h->GetFileExtension())).string();
        ASSERT_TRUE(fs::exists(output));
        if (fixedSize && h->GetFileExtension() != "avi") {
            FILE* p = ::popen(
                ("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 '" +
                 output + "'")
                    .c_str(),
                "r");
            char buf[64] = {};
            if (p) {
                if (!std::fgets(buf, sizeof buf, p))
                    buf[0] = 0;
                ::pclose(p);
            }
            EXPECT_EQ(std::string(buf).substr(0, expectSize.size()), expectSize);
        }
    }
    SetUserInterface(previous);
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Slow, AllProfiles,
                         ::testing::Values(Row{0, 0}, Row{0, 1}, Row{0, 2}, Row{1, 0}, Row{1, 1}, Row{1, 2},
                                           Row{1, 3}, Row{1, 4}, Row{1, 5}, Row{1, 6}, Row{2, 0}, Row{2, 1},
                                           Row{3, 0}, Row{3, 1}, Row{3, 2}, Row{3, 3}, Row{3, 4}, Row{3, 5},
                                           Row{4, 0}, Row{5, 0}, Row{5, 1}, Row{5, 2}, Row{6, 0}, Row{6, 1},
                                           Row{6, 2}),
                         [](const auto& info) {
                             return "F" + std::to_string(info.param.format) + "P" +
                                    std::to_string(info.param.profile);
                         });

} // namespace
