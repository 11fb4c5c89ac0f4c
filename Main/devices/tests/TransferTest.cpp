// Transfers through the real document, devices, handlers and codec components on generated
// fixtures; outputs are checked with ffprobe (and dvdauthor for the DVD profile).
#include "devices/CellPhoneTgtDev.h"
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/DocumentView.h"
#include "engine/FilterLibraryInterfaces.h"
#include "engine/Notifications.h"

#include "com/Com.h"

#include "TransferFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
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
using transfer_test::Quote;

std::string Clip43() {
    return Fixture("clip-25-43-stereo.mp4",
                   "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                   "sine=frequency=440:sample_rate=48000 -t 1.5 -c:v libx264 -pix_fmt yuv420p "
                   "-c:a aac -ac 2");
}
std::string Clip169() {
    return Fixture("clip-2997-169-51.mp4",
                   "-f lavfi -i testsrc2=size=320x180:rate=30000/1001 -f lavfi -i "
                   "sine=frequency=440:sample_rate=48000 -t 1.5 -c:v libx264 -pix_fmt "
                   "yuv420p -c:a aac -ac 6");
}
std::string Wide() {
    return Fixture("wide-240.mp4",
                   "-f lavfi -i testsrc2=size=640x266:rate=25 -f lavfi -i sine -t 1.5 -c:v libx264 "
                   "-pix_fmt yuv420p -c:a aac");
}
std::string VideoOnly() {
    return Fixture("video-only.mp4",
                   "-f lavfi -i testsrc2=size=320x240:rate=25 -t 1.5 -c:v libx264 -pix_fmt yuv420p");
}
std::string AudioOnly() {
    return Fixture("audio-only.m4a",
                   "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1.5 -c:a aac -ac 2");
}

struct Probe {
    std::map<std::string, std::string> format, video, audio;
};

using transfer_test::KeyValues;

Probe ProbeFile(const std::string& path) {
    const std::string base = "ffprobe -v error -of default=nw=1 " + Quote(path);
    Probe p;
    p.format = KeyValues(
        Run("ffprobe -v error -of default=nw=1 -show_entries format=format_name,duration " + Quote(path)));
    p.video = KeyValues(Run("ffprobe -v error -of default=nw=1 -select_streams v:0 -show_entries "
                            "stream=codec_name,width,height,r_frame_rate " +
                            Quote(path)));
    p.audio = KeyValues(Run("ffprobe -v error -of default=nw=1 -select_streams a:0 -show_entries "
                            "stream=codec_name,sample_rate,channels " +
                            Quote(path)));
    return p;
}

bool Creatable(const GUID& clsid) {
    ComPtr<IBaseFilter> f;
    return SUCCEEDED(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, f.GetVoidAddress()));
}

class Announcements : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override {
        if (code == NOTIFY_TASK_FINISHED)
            ++finished;
        if (code == NOTIFY_TASK_CANCELLED)
            ++cancelled;
    }
    int finished = 0;
    int cancelled = 0;
};

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTransferComponents();
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        out = fs::temp_directory_path() /
              ("transfer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
        doc = CreateQuenlixDoc();
        doc->AddView(&news);
        source = static_cast<CSourceDevice*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
        target = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        target->SetFolderPath(out.string());
    }
    void TearDown() override {
        doc->RemoveView(&news);
        doc.reset();
        SetUserInterface(previous);
        fs::remove_all(out);
    }
    void Choose(int format, int profile) {
        target->SelectFormat(format);
        target->GetCurrentHandler()->SelectProfile(profile);
    }
    bool Step() {
        bool idle = false;
        std::string text;
        float progress = 0;
        doc->ProcessQueue(idle, text, progress);
        EXPECT_TRUE(progress == kProgressIndeterminate || (progress >= 0 && progress <= 1)) << progress;
        return idle;
    }
    // Queues the files and serves the queue as the task list does, until it is idle.
    void Transfer(const std::vector<std::string>& files) { TransferTo(target, files); }
    void TransferTo(CTargetDevice* to, const std::vector<std::string>& files) {
        doc->AddTasks(source, &files, to);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!Step() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(doc->IsIdle());
    }
    std::vector<std::string> OutputNames() const { return transfer_test::SortedNames(out.string()); }

    std::shared_ptr<CConsoleUserInterface> ui;
    std::shared_ptr<IUserInterface> previous;
    fs::path out;
    std::unique_ptr<CQuenlixDoc> doc;
    Announcements news;
    CSourceDevice* source = nullptr;
    CComputerTgtDev* target = nullptr;
};

struct Expect {
    const char* container; // substring of format_name
    const char* video;     // codec or "" for none
    int width, height;
    const char* rate;
    const char* audio; // codec or "" for none
    int sampleRate;
};

struct Case {
    const char* name;
    int format, profile;
    std::string (*fixture)();
    const char* output;
    Expect expect;
};

void CheckOutput(const std::string& path, const Expect& e) {
    const Probe p = ProbeFile(path);
    EXPECT_NE(p.format.at("format_name").find(e.container), std::string::npos) << p.format.at("format_name");
    EXPECT_NEAR(std::stod(p.format.at("duration")), 1.5, 0.2);
    if (*e.video) {
        EXPECT_EQ(p.video.at("codec_name"), e.video);
        EXPECT_EQ(p.video.at("width"), std::to_string(e.width));
        EXPECT_EQ(p.video.at("height"), std::to_string(e.height));
        EXPECT_EQ(p.video.at("r_frame_rate"), e.rate);
    } else {
        EXPECT_TRUE(p.video.empty());
    }
    if (*e.audio) {
        EXPECT_EQ(p.audio.at("codec_name"), e.audio);
        EXPECT_EQ(p.audio.at("sample_rate"), std::to_string(e.sampleRate));
    } else {
        EXPECT_TRUE(p.audio.empty());
    }
    EXPECT_EQ(Run("ffmpeg -v error -xerror -i " + Quote(path) + " -f null - 2>&1"), "");
}

class FormatTransfer : public TransferTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FormatTransfer, ProducesTheProfilesStreams) {
    const Case& c = GetParam();
    Choose(c.format, c.profile);
    Transfer({c.fixture()});
    EXPECT_EQ(news.finished, 1);
    EXPECT_EQ(ui->ErrorCount(), 0);
    ASSERT_EQ(OutputNames(), std::vector<std::string>{c.output});
    CheckOutput((out / c.output).string(), c.expect);
}

const Case kFastCases[] = {
    {"Mpeg2DvdPal",
     FORMAT_MPEG2,
     1,
     Clip43,
     "clip-25-43-stereo.mpeg",
     {"mpeg", "mpeg2video", 720, 576, "25/1", "mp2", 48000}},
    {"Mpeg4HandheldLimit",
     FORMAT_MPEG4,
     1,
     Clip169,
     "clip-2997-169-51.mp4",
     {"mp4", "h264", 320, 180, "30000/1001", "aac", 48000}},
    // The limit keeps the picture's shape: 640x266 inside 320x240 is 320x132, not 320x240.
    {"Mpeg4LimitKeepsAspect",
     FORMAT_MPEG4,
     1,
     Wide,
     "wide-240.mp4",
     {"mp4", "h264", 320, 132, "30000/1001", "aac", 48000}},
    {"FlvLow",
     FORMAT_FLV,
     0,
     Clip43,
     "clip-25-43-stereo.flv",
     {"flv", "h264", 320, 240, "25/1", "aac", 22050}},
    {"ThreeGpH263",
     FORMAT_3GP,
     0,
     Clip43,
     "clip-25-43-stereo.3gp",
     {"3gp", "h263", 128, 96, "25/1", "aac", 22050}},
    {"QuickTimeKeepsSize",
     FORMAT_QUICKTIME,
     0,
     Clip169,
     "clip-2997-169-51.mov",
     {"mov", "h264", 320, 180, "30000/1001", "aac", 48000}},
    {"AviDivx",
     FORMAT_AVI,
     0,
     Clip43,
     "clip-25-43-stereo.avi",
     {"avi", "mpeg4", 320, 240, "25/1", "aac", 48000}},
    {"WmvFair",
     FORMAT_WMV,
     0,
     Clip43,
     "clip-25-43-stereo.wmv",
     {"asf", "wmv2", 320, 240, "25/1", "wmav2", 44100}},
    {"VideoOnlyToMp4",
     FORMAT_MPEG4,
     0,
     VideoOnly,
     "video-only.mp4",
     {"mp4", "h264", 320, 240, "25/1", "", 0}},
    {"AudioFileToMp4", FORMAT_MPEG4, 0, AudioOnly, "audio-only.mp4", {"mp4", "", 0, 0, "", "aac", 44100}},
};

INSTANTIATE_TEST_SUITE_P(Fast, FormatTransfer, ::testing::ValuesIn(kFastCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, DvdProfileIsAcceptedByDvdauthor) {
    Choose(FORMAT_MPEG2, 1);
    Transfer({Clip43()});
    ASSERT_EQ(news.finished, 1);
    const fs::path dvd = out / "dvd";
    const std::string cmd = "export VIDEO_FORMAT=PAL; dvdauthor -o " + Quote(dvd.string()) + " -t " +
                            Quote((out / "clip-25-43-stereo.mpeg").string()) +
                            " >/dev/null 2>&1 && dvdauthor -o " + Quote(dvd.string()) + " -T >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dvd / "VIDEO_TS" / "VTS_01_1.VOB"));
}

TEST_F(TransferTest, PhoneTargetWritesThreeGpWithItsProfile) {
    auto* phone = static_cast<CCellPhoneTgtDev*>(doc->FindDeviceByGuid(DEVICEID_CELLPHONE_TARGET));
    ASSERT_TRUE(phone->IsAvailable());
    const struct {
        int profile;
        Expect expect;
    } cases[] = {
        {0, {"3gp", "h263", 128, 96, "25/1", "aac", 22050}},
        {4, {"3gp", "h264", 176, 144, "25/1", "aac", 22050}},
    };
    for (const auto& c : cases) {
        fs::remove_all(out);
        fs::create_directories(out);
        phone->SetFolderPath(out.string());
        phone->GetHandler().SelectProfile(c.profile);
        TransferTo(phone, {Clip43()});
        ASSERT_EQ(OutputNames(), std::vector<std::string>{"clip-25-43-stereo.3gp"}) << c.profile;
        const std::string path = (out / "clip-25-43-stereo.3gp").string();
        CheckOutput(path, c.expect);
        EXPECT_EQ(::Run("ffprobe -v error -show_entries format_tags=major_brand -of default=nw=1:nk=1 " + Quote(path))
                      .substr(0, 3),
                  "3gp")
            << c.profile;
    }
    EXPECT_EQ(ui->ErrorCount(), 0);

    // A place without a folder refuses the transfer before anything is written.
    phone->SetFolderPath("");
    fs::remove_all(out);
    fs::create_directories(out);
    const int finished = news.finished;
    TransferTo(phone, {Clip43()});
    EXPECT_EQ(news.finished, finished);
    EXPECT_TRUE(OutputNames().empty());
}

TEST_F(TransferTest, SecondTransferOfTheSameFileGetsANumberedName) {
    Choose(FORMAT_MPEG4, 0);
    Transfer({Clip43()});
    Transfer({Clip43()});
    EXPECT_EQ(news.finished, 2);
    EXPECT_EQ(OutputNames(),
              (std::vector<std::string>{"clip-25-43-stereo (2).mp4", "clip-25-43-stereo.mp4"}));
}

TEST_F(TransferTest, CorruptInputFailsAndLeavesNoOutput) {
    const std::string whole =
        Fixture("faststart.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine "
                                 "-t 1.5 -c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart");
    const fs::path cut = out.parent_path() / ("cut-" + std::to_string(::getpid()) + ".mp4");
    fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    Choose(FORMAT_MPEG4, 0);
    Transfer({cut.string()});
    fs::remove(cut);
    EXPECT_EQ(news.finished, 0);
    EXPECT_EQ(ui->ErrorCount(), 1);
    EXPECT_TRUE(OutputNames().empty());
}

TEST_F(TransferTest, InputNoReaderAcceptsFailsToStart) {
    const fs::path junk = out.parent_path() / ("junk-" + std::to_string(::getpid()) + ".mp4");
    {
        std::ofstream f(junk, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            f.put(char((i * 7919) & 0xFF));
    }
    Choose(FORMAT_MPEG4, 0);
    Transfer({junk.string()});
    fs::remove(junk);
    EXPECT_EQ(news.finished, 0);
    EXPECT_EQ(ui->ErrorCount(), 1);
    EXPECT_TRUE(OutputNames().empty());
}

class SelectionPage : public CDevicePage {
public:
    bool HasWindow() const override { return true; }
    UINT GetDialogID() const override { return 110; }
    void GetSelectedFiles(std::vector<std::string>& files) override { files = selection; }
    std::vector<std::string> selection;
};

TEST_F(TransferTest, SelectedDurationAddsWhatCanBeRead) {
    auto page = std::make_unique<SelectionPage>();
    page->selection = {Clip43(), "/nonexistent/x.mp4", AudioOnly()};
    source->SetPage(std::move(page));
    EXPECT_NEAR(source->GetSelectedDuration(), 3.0, 0.2);
}

TEST_F(TransferTest, CancelledTransferLeavesNoPartialFile) {
    Choose(FORMAT_MPEG2, 1);
    std::vector<std::string> files = {Clip43()};
    doc->AddTasks(source, &files, target);
    Step(); // starts it
    ASSERT_TRUE(doc->HasCurrentTask());
    doc->CancelCurrentTask();
    EXPECT_EQ(news.cancelled, 1);
    EXPECT_EQ(news.finished, 0);
    EXPECT_TRUE(OutputNames().empty());
}

struct WriterCase {
    const char* name;
    int format, profile;
    GUID writer;
    std::vector<const char*> outputs;
};

class WriterTransfer : public TransferTest, public ::testing::WithParamInterface<WriterCase> {};

// These formats need the filter library's writers. This binary registers only the transfer
// components in its private registry, not the filter library, so the start must fail cleanly
// with one error and no files; should the writers be registered, the files appear.
TEST_P(WriterTransfer, FailsCleanlyWithoutTheFilterLibraryRegistered) {
    const WriterCase& c = GetParam();
    Choose(c.format, c.profile);
    const bool available = Creatable(c.writer) && Creatable(CLSID_FileRenderFilter);
    Transfer({Clip43()});
    if (!available) {
        EXPECT_EQ(news.finished, 0);
        EXPECT_EQ(ui->ErrorCount(), 1);
        EXPECT_TRUE(OutputNames().empty());
    } else {
        EXPECT_EQ(news.finished, 1);
        EXPECT_EQ(OutputNames(), std::vector<std::string>(c.outputs.begin(), c.outputs.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FilterLibrary, WriterTransfer,
    ::testing::Values(
        WriterCase{"Wav", FORMAT_WAV, 1, CLSID_WavWriter, {"clip-25-43-stereo.wav"}},
        WriterCase{"Mp3", FORMAT_MP3, 0, CLSID_Mp3Writer, {"clip-25-43-stereo.mp3"}},
        WriterCase{"M4a", FORMAT_M4A, 0, CLSID_FileRenderFilter, {"clip-25-43-stereo.m4a"}},
        WriterCase{
            "BluRay", FORMAT_MPEG2, 3, CLSID_WavWriter, {"clip-25-43-stereo.mpv", "clip-25-43-stereo.wav"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
