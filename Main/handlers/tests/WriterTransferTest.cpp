// Transfers through the real document and the filter library's writers (WAV writer, MP3 writer,
// File Render Filter) and time grabber, registered with regsvr into this process's registry
// store. Outputs are checked with ffprobe, soxi and ffmpeg -xerror; transfer-run is run as a
// program to check what it writes on standard error.
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/DocumentView.h"
#include "engine/FilterLibraryInterfaces.h"
#include "engine/Notifications.h"
#include "engine/TranscodeTask.h"
#include "handlers/TargetHandlerList.h"

#include "com/Com.h"
#include "mediagraph/GraphInterfaces.h"

#include <gtest/gtest.h>

#include "TransferFixtures.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

using transfer_test::Fixture;
using transfer_test::Quote;

std::string Bin(const std::string& name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

std::string Clip() {
    return Fixture("clip.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                               "sine=frequency=440:sample_rate=48000 -t 1.5 -c:v libx264 -pix_fmt yuv420p "
                               "-c:a aac -ac 2");
}
std::string Song() {
    return Fixture("song.m4a", "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1.5 -c:a aac -ac 2");
}
// (The slow build of this file, WRITER_TRANSFER_SLOW, holds the other profiles.)
// A program stream as FFmpeg writes it: its first time stamp is about 0.5 s, not 0.
std::string ProgramStream() {
    return Fixture("program.mpg", "-f lavfi -i testsrc2=size=720x576:rate=25 -f lavfi -i "
                                  "sine=frequency=440:sample_rate=48000 -t 1.5 -target pal-dvd");
}

std::map<std::string, std::string> ProbeStream(const std::string& path, const char* select,
                                               const std::string& extra = "") {
    return transfer_test::KeyValues(transfer_test::Run("ffprobe -v error " + extra + " -of default=nw=1 -select_streams " + select +
                            " -show_entries stream=codec_name,width,height,r_frame_rate,sample_rate,channels,"
                            "nb_read_frames " +
                            Quote(path)));
}

std::map<std::string, std::string> ProbeFormat(const std::string& path) {
    return transfer_test::KeyValues(transfer_test::Run("ffprobe -v error -of default=nw=1 -show_entries "
                            "format=format_name,duration,start_time " +
                            Quote(path)));
}

void ExpectDecodesCleanly(const std::string& path) {
    EXPECT_EQ(transfer_test::Run("ffmpeg -v error -xerror -i " + Quote(path) + " -f null - 2>&1"), "") << path;
}

class Announcements : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override {
        if (code == NOTIFY_TASK_FINISHED)
            ++finished;
    }
    int finished = 0;
};

class WriterTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The filter library is an in-process server found through the registry store.
        ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libWexbridge.so")).c_str()), 0);
        RegisterTransferComponents();
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        out = fs::temp_directory_path() / ("writers-" + name + "-" + std::to_string(::getpid()));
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
    void Transfer(const std::vector<std::string>& files) {
        doc->AddTasks(source, &files, target);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (;;) {
            bool idle = false;
            std::string text;
            float progress = 0;
            doc->ProcessQueue(idle, text, progress);
            EXPECT_TRUE(progress == kProgressIndeterminate || (progress >= 0 && progress <= 1)) << progress;
            if (idle || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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

// What one output file must hold; empty texts and zeros are not checked.
struct File {
    const char* name;
    const char* container; // substring of ffprobe's format_name ("" for a raw elementary stream)
    const char* video;
    int width, height;
    const char* rate;
    int frames; // decoded pictures of an elementary stream, 0: not counted
    const char* audio;
    int sampleRate, channels;
};

struct Case {
    const char* name;
    int format, profile;
    std::string (*fixture)();
    std::vector<File> files;
};

void CheckFile(const fs::path& dir, const File& f) {
    const std::string path = (dir / f.name).string();
    SCOPED_TRACE(path);
    const auto format = ProbeFormat(path);
    if (*f.container) {
        EXPECT_NE(format.at("format_name").find(f.container), std::string::npos) << format.at("format_name");
        EXPECT_NEAR(std::stod(format.at("duration")), 1.5, 0.2);
    }
    if (*f.video) {
        const auto v = ProbeStream(path, "v:0", f.frames ? "-count_frames" : "");
        EXPECT_EQ(v.at("codec_name"), f.video);
        EXPECT_EQ(v.at("width"), std::to_string(f.width));
        EXPECT_EQ(v.at("height"), std::to_string(f.height));
        EXPECT_EQ(v.at("r_frame_rate"), f.rate);
        if (f.frames) { // 1.5 s of pictures, give or take one
            EXPECT_NEAR(std::stoi(v.at("nb_read_frames")), f.frames, 1);
        }
    } else {
        EXPECT_TRUE(ProbeStream(path, "v").empty());
    }
    if (*f.audio) {
        const auto a = ProbeStream(path, "a:0");
        EXPECT_EQ(a.at("codec_name"), f.audio);
        EXPECT_EQ(a.at("sample_rate"), std::to_string(f.sampleRate));
        EXPECT_EQ(a.at("channels"), std::to_string(f.channels));
    }
    ExpectDecodesCleanly(path);
}

class WriterFormatTransfer : public WriterTransferTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WriterFormatTransfer, WritesTheProfilesFiles) {
    const Case& c = GetParam();
    Choose(c.format, c.profile);
    Transfer({c.fixture()});
    EXPECT_EQ(news.finished, 1);
    EXPECT_EQ(ui->ErrorCount(), 0);
    std::vector<std::string> names;
    for (const auto& f : c.files)
        names.push_back(f.name);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(OutputNames(), names);
    for (const auto& f : c.files)
        CheckFile(out, f);
}

#ifndef WRITER_TRANSFER_SLOW

// One profile of each writer format, and the program-stream source that used to keep its
// start time in the output.
const Case kFastCases[] = {
    {"WavAudioCd", FORMAT_WAV, 1, Clip, {{"clip.wav", "wav", "", 0, 0, "", 0, "pcm_s16le", 44100, 2}}},
    {"Mp3Computer", FORMAT_MP3, 0, Clip, {{"clip.mp3", "mp3", "", 0, 0, "", 0, "mp3", 48000, 2}}},
    {"M4aComputer", FORMAT_M4A, 0, Clip, {{"clip.m4a", "mp4", "", 0, 0, "", 0, "aac", 48000, 2}}},
    {"BluRayPal",
     FORMAT_MPEG2,
     3,
     Clip,
     {{"clip.mpv", "", "mpeg2video", 1920, 1080, "25/1", 38, "", 0, 0},
      {"clip.wav", "wav", "", 0, 0, "", 0, "pcm_s16le", 48000, 2}}},
    {"ProgramStreamToMp4",
     FORMAT_MPEG4,
     0,
     ProgramStream,
     {{"program.mp4", "mp4", "h264", 720, 576, "25/1", 0, "aac", 48000, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Fast, WriterFormatTransfer, ::testing::ValuesIn(kFastCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriterTransferTest, WavHeaderAgreesWithSoxi) {
    Choose(FORMAT_WAV, 1);
    Transfer({Clip()});
    ASSERT_EQ(news.finished, 1);
    const std::string path = (out / "clip.wav").string();
    EXPECT_EQ(transfer_test::Run("soxi -r " + Quote(path)), "44100\n");
    EXPECT_EQ(transfer_test::Run("soxi -c " + Quote(path)), "2\n");
    EXPECT_EQ(transfer_test::Run("soxi -b " + Quote(path)), "16\n");
    EXPECT_NEAR(std::stod(transfer_test::Run("soxi -D " + Quote(path))), 1.5, 0.2);
    // The header's data size is the file's: header plus samples, nothing after them.
    EXPECT_EQ(fs::file_size(path), 44 + std::stoull(transfer_test::Run("soxi -s " + Quote(path))) * 4);
}

TEST_F(WriterTransferTest, M4aIsAnAudioOnlyMp4) {
    Choose(FORMAT_M4A, 0);
    Transfer({Clip()});
    ASSERT_EQ(news.finished, 1);
    const std::string path = (out / "clip.m4a").string();
    EXPECT_TRUE(ProbeStream(path, "v").empty());
    EXPECT_EQ(ProbeStream(path, "a").at("codec_name"), "aac");
    EXPECT_NEAR(std::stod(ProbeFormat(path).at("duration")), 1.5, 0.2);
}

TEST_F(WriterTransferTest, SecondBluRayTransferNumbersBothFiles) {
    Choose(FORMAT_MPEG2, 3);
    Transfer({Clip()});
    Transfer({Clip()});
    EXPECT_EQ(news.finished, 2);
    EXPECT_EQ(OutputNames(),
              (std::vector<std::string>{"clip (2).mpv", "clip (2).wav", "clip.mpv", "clip.wav"}));
}

TEST_F(WriterTransferTest, CancelledBluRayTransferLeavesNeitherFile) {
    Choose(FORMAT_MPEG2, 3);
    std::vector<std::string> files = {Clip()};
    doc->AddTasks(source, &files, target);
    bool idle = false;
    std::string text;
    float progress = 0;
    doc->ProcessQueue(idle, text, progress); // starts it
    ASSERT_TRUE(doc->HasCurrentTask());
    doc->CancelCurrentTask();
    EXPECT_EQ(news.finished, 0);
    EXPECT_TRUE(OutputNames().empty());
}

// The time grabber sits between the stream and the watched encoder input, and the progress is
// its time over the duration: it rises, stays within 0..1, and is near the end at completion.
struct GrabberCase {
    const char* name;
    int format, profile;
    std::string (*fixture)();
    bool audioOnly;
};

class TimeGrabberTransfer : public WriterTransferTest, public ::testing::WithParamInterface<GrabberCase> {};

TEST_P(TimeGrabberTransfer, WatchesTheEncoderInputAndGivesTheProgress) {
    const GrabberCase& c = GetParam();
    Choose(c.format, c.profile);
    CTranscodeTask task(source, target, "watched", c.fixture(), c.audioOnly);
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(task.HasTimeGrabber());
    ComPtr<IBaseFilter> grabber;
    ASSERT_EQ(task.GetGraph()->FindFilterByName(u"Time Grabber", &grabber), S_OK);
    CLSID clsid{};
    grabber->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_TimeGrabber);
    // Its output feeds the pin the task watches: the audio input for an audio-only task.
    ComPtr<IPin> watched;
    ASSERT_EQ(c.audioOnly ? task.GetAudioInputPin(&watched) : task.GetVideoInputPin(&watched), S_OK);
    ComPtr<IPin> feeding;
    ASSERT_EQ(watched->ConnectedTo(&feeding), S_OK);
    PIN_INFO info{};
    ASSERT_EQ(feeding->QueryPinInfo(&info), S_OK);
    EXPECT_EQ(info.pFilter, grabber.Get());
    if (info.pFilter)
        info.pFilter->Release();

    std::vector<float> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        seen.push_back(task.GetProgress());
        if (!task.Poll() || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(task.HasFailed());
    const float last = task.GetProgress();
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "step " << i;
    for (float p : seen)
        EXPECT_TRUE(p >= 0 && p <= 1) << p;
    // The last sample starts one frame or one block before the end of the 1.5 s.
    EXPECT_GT(last, 0.9f);
    EXPECT_LE(last, 1.0f);
    task.Stop(); // after completion: the graph goes, the output stays
    EXPECT_FALSE(OutputNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Fast, TimeGrabberTransfer,
                         ::testing::Values(GrabberCase{"VideoToMp4", FORMAT_MPEG4, 0, Clip, false},
                                           GrabberCase{"AudioOnlyToWav", FORMAT_WAV, 0, Song, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// transfer-run, as a program: a transfer through libx264 and the AAC encoder writes the status
// lines on standard output and nothing on standard error.
TEST_F(WriterTransferTest, TransferRunKeepsStandardErrorQuiet) {
    const fs::path err = out.parent_path() / ("transfer-run-" + std::to_string(::getpid()) + ".err");
    const std::string cmd = Bin("transfer-run") + " --target 'Mi PC' --format 1 --profile 0 --out " +
                            Quote(out.string()) + " " + Quote(Clip()) + " >/dev/null 2>" +
                            Quote(err.string());
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(transfer_test::Run("cat " + Quote(err.string())), "");
    fs::remove(err);
    EXPECT_EQ(OutputNames(), std::vector<std::string>{"clip.mp4"});
}

#else

// The other profiles of the writer formats, and audio files as sources.
const Case kSlowCases[] = {
    {"WavComputer", FORMAT_WAV, 0, Clip, {{"clip.wav", "wav", "", 0, 0, "", 0, "pcm_s16le", 48000, 2}}},
    {"Mp3AudioCd", FORMAT_MP3, 1, Clip, {{"clip.mp3", "mp3", "", 0, 0, "", 0, "mp3", 44100, 2}}},
    {"BluRayNtsc",
     FORMAT_MPEG2,
     4,
     Clip,
     {{"clip.mpv", "", "mpeg2video", 1920, 1080, "30000/1001", 45, "", 0, 0},
      {"clip.wav", "wav", "", 0, 0, "", 0, "pcm_s16le", 48000, 2}}},
    {"SongToWav", FORMAT_WAV, 0, Song, {{"song.wav", "wav", "", 0, 0, "", 0, "pcm_s16le", 44100, 2}}},
    {"SongToMp3", FORMAT_MP3, 0, Song, {{"song.mp3", "mp3", "", 0, 0, "", 0, "mp3", 44100, 2}}},
    {"SongToM4a", FORMAT_M4A, 0, Song, {{"song.m4a", "mp4", "", 0, 0, "", 0, "aac", 44100, 2}}},
    {"ProgramStreamToWav",
     FORMAT_WAV,
     0,
     ProgramStream,
     {{"program.wav", "wav", "", 0, 0, "", 0, "pcm_s16le", 48000, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Slow, WriterFormatTransfer, ::testing::ValuesIn(kSlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
