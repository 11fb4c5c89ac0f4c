// A source of every supported extension through the format handlers, in process through the real
// document, the stock splitter and decoders and the filter library's writers (registered with
// regsvr). What the outputs hold is read by ffprobe, and each must decode with ffmpeg -xerror.
// The fast build runs each source into one format (every format is met); the slow build
// (SOURCE_MATRIX_SLOW) runs every source into every format it can take. transfer-run is run as a
// program for the signal case.
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/TranscodeTask.h"
#include "handlers/TargetHandlerList.h"

#include <gtest/gtest.h>

#include "TransferFixtures.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

using transfer_test::Quote;

std::string Bin(const std::string& name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

constexpr const char* kPicture = "-f lavfi -i testsrc2=size=160x120:rate=25 ";
constexpr const char* kTone = "-f lavfi -i sine=frequency=440:sample_rate=44100 ";

// One source file: its name (the extension decides how the program treats it) and how ffmpeg
// makes it, whether it has sound and how many channels it has.
struct Source {
    const char* name;
    std::string args;
    bool video;
    bool audio;
};

const std::vector<Source>& Sources() {
    const std::string av = std::string(kPicture) + kTone + "-t 1 -ac 2 ";
    const std::string a = std::string(kTone) + "-t 1 -ac 2 ";
    static const std::vector<Source> list = {
        {"src-wav.wav", a + "-c:a pcm_s16le", false, true},
        {"src-mp3.mp3", a + "-c:a libmp3lame", false, true},
        {"src-mpa.mpa", a + "-c:a mp2 -f mp2", false, true},
        {"src-wma.wma", a + "-c:a wmav2 -f asf", false, true},
        {"src-aac.aac", a + "-c:a aac -f adts", false, true},
        {"src-m4a.m4a", a + "-c:a aac", false, true},
        {"src-avi.avi", av + "-c:v mpeg4 -c:a libmp3lame", true, true},
        {"src-wmv.wmv", av + "-c:v wmv2 -c:a wmav2", true, true},
        {"src-flv.flv", av + "-c:v flv1 -c:a libmp3lame", true, true},
        {"src-3gp.3gp",
         std::string(kPicture) + "-f lavfi -i sine=sample_rate=8000 -t 1 -s 176x144 -c:v h263 -c:a aac -ac 1",
         true, true},
        {"src-vob.vob", av + "-c:v mpeg2video -c:a mp2 -f vob", true, true},
        {"src-ts.ts", av + "-c:v mpeg2video -c:a mp2 -f mpegts", true, true},
        {"src-mov.mov", av + "-c:v libx264 -pix_fmt yuv420p -c:a aac", true, true},
        {"src-qt.qt", av + "-c:v mjpeg -c:a pcm_s16le -f mov", true, true},
        {"src-mpg.mpg", av + "-c:v mpeg1video -c:a mp2 -f mpeg", true, true},
        {"src-mpeg.mpeg", av + "-c:v mpeg2video -c:a ac3 -f vob", true, true},
        {"src-mpv.mpv", std::string(kPicture) + "-t 1 -c:v mpeg2video -f mpeg2video", true, false},
        {"src-m4v.m4v", std::string(kPicture) + "-t 1 -c:v mpeg4 -f m4v", true, false},
        {"src-mp4.mp4", av + "-c:v libx264 -pix_fmt yuv420p -c:a aac", true, true},
        {"src-f4v.f4v", av + "-c:v libx264 -pix_fmt yuv420p -c:a aac -f mp4", true, true},
        {"src-51.mp4",
         std::string(kPicture) + "-f lavfi -i sine=sample_rate=48000 -t 1 -filter_complex "
                                 "'[1:a]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[a]' -map 0:v -map '[a]' "
                                 "-c:v libx264 -pix_fmt yuv420p -c:a aac",
         true, true},
        {"src-video-only.mp4", std::string(kPicture) + "-t 1 -c:v libx264 -pix_fmt yuv420p", true, false},
        {"src-dv.avi",
         std::string(kPicture) + kTone + "-t 1 -s 720x576 -r 25 -c:v dvvideo -c:a pcm_s16le -ar 48000", true,
         true},
    };
    return list;
}

std::size_t SourceIndex(const std::string& name) {
    for (std::size_t i = 0; i < Sources().size(); ++i)
        if (name == Sources()[i].name)
            return i;
    return 0;
}

// What each format writes: extension and codecs as ffprobe names them, the most channels.
struct Format {
    int id;
    const char* ext;
    const char* video; // "" for the sound-only formats
    const char* audio;
    int maxChannels; // 0: as the source
};

const Format kFormats[] = {
    {FORMAT_MPEG2, "mpeg", "mpeg2video", "mp2", 2},
    {FORMAT_MPEG4, "mp4", "h264", "aac", 0},
    {FORMAT_FLV, "flv", "h264", "aac", 0},
    {FORMAT_3GP, "3gp", "h263", "aac", 2},
    {FORMAT_QUICKTIME, "mov", "h264", "aac", 0},
    {FORMAT_AVI, "avi", "mpeg4", "aac", 0},
    {FORMAT_WMV, "wmv", "wmv2", "wmav2", 2},
    {FORMAT_WAV, "wav", "", "pcm_s16le", 0},
    {FORMAT_M4A, "m4a", "", "aac", 0},
    {FORMAT_MP3, "mp3", "", "mp3", 2},
};

struct Case {
    std::size_t source;
    std::size_t format;
    std::size_t profile = 0; // no padding: the printed parameter bytes are all set
};

// The MPEG-4 format's handheld-console profile: its files always carry a stereo sound track.
constexpr std::size_t kHandheldProfile = 1;

std::string CaseName(const Case& c) {
    std::string name = Sources()[c.source].name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name + "_to_" + kFormats[c.format].ext + (c.profile ? "_profile" + std::to_string(c.profile) : "");
}

std::map<std::string, std::string> Probe(const std::string& path, const char* select) {
    return transfer_test::KeyValues(
        transfer_test::Run("ffprobe -v error -of default=nw=1 -select_streams " + std::string(select) +
                           " -show_entries stream=codec_name,channels " + Quote(path)));
}

class Announcements : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override {
        if (code == NOTIFY_TASK_FINISHED)
            ++finished;
    }
    int finished = 0;
};

class SourceMatrix : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libWexbridge.so")).c_str()), 0);
        RegisterTransferComponents();
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        out =
            fs::temp_directory_path() / ("matrix-" + CaseName(GetParam()) + "-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
    }
    void TearDown() override {
        SetUserInterface(previous);
        fs::remove_all(out);
    }
    // Runs the queue with the file until it is idle; the number of finished tasks.
    int Transfer(const std::string& file, int format, int profile) {
        auto doc = CreateQuenlixDoc();
        Announcements news;
        doc->AddView(&news);
        auto* source = static_cast<CSourceDevice*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
        auto* target = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        target->SetFolderPath(out.string());
        target->SelectFormat(format);
        target->GetCurrentHandler()->SelectProfile(profile);
        std::vector<std::string> files = {file};
        doc->AddTasks(source, &files, target);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            bool idle = false;
            std::string text;
            float progress = 0;
            doc->ProcessQueue(idle, text, progress);
            if (idle || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        doc->RemoveView(&news);
        return news.finished;
    }

    std::shared_ptr<CConsoleUserInterface> ui;
    std::shared_ptr<IUserInterface> previous;
    fs::path out;
};

TEST_P(SourceMatrix, OutputHoldsTheFormatsStreamsAndDecodes) {
    const Source& src = Sources()[GetParam().source];
    const Format& fmt = kFormats[GetParam().format];
    const std::string input = transfer_test::Fixture(src.name, src.args);
    const bool soundOnly = !*fmt.video;
    const int finished = Transfer(input, fmt.id, int(GetParam().profile));
    const bool silentTrack = fmt.id == FORMAT_MPEG4 && GetParam().profile == kHandheldProfile && !src.audio;
    const std::vector<std::string> names = transfer_test::SortedNames(out.string());
    if (soundOnly && !src.audio) {
        // Refused before the start, naming the file; nothing written.
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(ui->ErrorCount(), 1);
        EXPECT_TRUE(names.empty());
        return;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ui->ErrorCount(), 0);
    ASSERT_EQ(names.size(), 1u);
    const std::string output = (out / names[0]).string();
    EXPECT_EQ(fs::path(output).extension().string(), std::string(".") + fmt.ext);
    const auto video = Probe(output, "v:0");
    const auto audio = Probe(output, "a:0");
    if (soundOnly) {
        EXPECT_TRUE(video.empty()) << output;
    } else {
        ASSERT_TRUE(video.count("codec_name")) << output;
        EXPECT_EQ(video.at("codec_name"), fmt.video);
    }
    if (src.audio || silentTrack) {
        ASSERT_TRUE(audio.count("codec_name")) << output;
        EXPECT_EQ(audio.at("codec_name"), fmt.audio);
        const int most = GetParam().profile == kHandheldProfile ? 2 : fmt.maxChannels;
        if (most) {
            EXPECT_LE(std::stoi(audio.at("channels")), most);
        }
        if (silentTrack) {
            EXPECT_EQ(audio.at("channels"), "2");
        }
    } else {
        EXPECT_TRUE(audio.empty()) << output;
    }
    const double duration = std::atof(
        transfer_test::Run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quote(output))
            .c_str());
    EXPECT_NEAR(duration, 1.0, 0.35) << output;
    EXPECT_EQ(transfer_test::Run("ffmpeg -v error -xerror -i " + Quote(output) + " -f null - 2>&1"), "")
        << output;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const std::size_t formats = sizeof kFormats / sizeof kFormats[0];
#ifdef SOURCE_MATRIX_SLOW
    for (std::size_t s = 0; s < Sources().size(); ++s)
        for (std::size_t f = 0; f < formats; ++f)
            if (Sources()[s].video || !*kFormats[f].video)
                cases.push_back({s, f});
    for (std::size_t s = 0; s < Sources().size(); ++s)
        if (Sources()[s].video && Sources()[s].audio)
            cases.push_back({s, 1, kHandheldProfile});
    cases.push_back({SourceIndex("src-video-only.mp4"), 1, kHandheldProfile});
#else
    // Each source into one format, turn by turn: the sound-only sources into the sound-only
    // formats, and every format is met at least once.
    std::size_t nextVideo = 0, nextSound = 7;
    for (std::size_t s = 0; s < Sources().size(); ++s) {
        if (Sources()[s].video) {
            cases.push_back({s, nextVideo});
            nextVideo = (nextVideo + 1) % formats;
        } else {
            cases.push_back({s, nextSound});
            nextSound = nextSound + 1 < formats ? nextSound + 1 : 7;
        }
    }
    cases.push_back({SourceIndex("src-51.mp4"), 9});  // 5.1 into LAME: a stereo MP3
    cases.push_back({SourceIndex("src-mpv.mpv"), 7}); // video only into WAV: refused
    cases.push_back({SourceIndex("src-video-only.mp4"), 1,
                     kHandheldProfile}); // video only to the handheld console: silent stereo
    cases.push_back({SourceIndex("src-51.mp4"), 1, kHandheldProfile}); // 5.1 to the handheld console: stereo
#endif
    return cases;
}

// The fast and the slow builds name their cases apart: CTest keeps one test per name.
#ifdef SOURCE_MATRIX_SLOW
INSTANTIATE_TEST_SUITE_P(EveryFormat, SourceMatrix, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });
#else
INSTANTIATE_TEST_SUITE_P(Matrix, SourceMatrix, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });
#endif

#ifdef SOURCE_MATRIX_SLOW

// Every profile that sets a video bit rate meets it within 10 % on 30 s of busy pictures.
struct RateCase {
    int format;
    int profile;
};

class RateControl : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateControl, VideoBitRateWithinTenPercent) {
    ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libWexbridge.so")).c_str()), 0);
    RegisterTransferComponents();
    const std::string input = transfer_test::Fixture(
        "busy-30s.mp4",
        "-f lavfi -i testsrc2=size=640x480:rate=25,noise=alls=40:allf=t -f lavfi -i sine -t 30 "
        "-c:v libx264 -preset ultrafast -crf 18 -pix_fmt yuv420p -c:a aac");
    const fs::path out =
        fs::temp_directory_path() / ("rate-" + std::to_string(GetParam().format) + "-" +
                                     std::to_string(GetParam().profile) + "-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    long kbps = 0;
    {
        auto doc = CreateQuenlixDoc();
        auto* target = static_cast<CComputerTgtDev*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        target->SelectFormat(GetParam().format);
        kbps = target->GetCurrentHandler()->GetProfile(GetParam().profile).m_video.bitrate;
    }
    ASSERT_GT(kbps, 0);
    const std::string cmd = Bin("transfer-run") + " --target 'Mi PC' --format " +
                            std::to_string(GetParam().format) + " --profile " +
                            std::to_string(GetParam().profile) + " --out " + Quote(out.string()) + " " +
                            Quote(input) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto names = transfer_test::SortedNames(out.string());
    ASSERT_EQ(names.size(), 1u);
    const std::string output = (out / names[0]).string();
    // The video stream's bytes over the clip's length.
    const std::string sizes =
        transfer_test::Run("ffprobe -v error -select_streams v:0 -show_entries packet=size -of "
                           "csv=p=0 " +
                           Quote(output));
    double bits = 0;
    for (std::size_t pos = 0; pos < sizes.size();) {
        std::size_t end = sizes.find('\n', pos);
        if (end == std::string::npos)
            end = sizes.size();
        bits += 8 * std::atof(sizes.substr(pos, end - pos).c_str());
        pos = end + 1;
    }
    EXPECT_NEAR(bits / 30 / 1000, double(kbps), 0.1 * kbps) << output;
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, RateControl,
    ::testing::Values(RateCase{FORMAT_MPEG4, 0}, RateCase{FORMAT_MPEG4, 1}, RateCase{FORMAT_MPEG4, 2},
                      RateCase{FORMAT_MPEG4, 3}, RateCase{FORMAT_MPEG4, 4}, RateCase{FORMAT_MPEG4, 6},
                      RateCase{FORMAT_FLV, 0}, RateCase{FORMAT_FLV, 1}, RateCase{FORMAT_3GP, 0},
                      RateCase{FORMAT_3GP, 1}, RateCase{FORMAT_3GP, 2}, RateCase{FORMAT_3GP, 3},
                      RateCase{FORMAT_3GP, 4}, RateCase{FORMAT_3GP, 5}, RateCase{FORMAT_QUICKTIME, 0}),
    [](const auto& info) {
        return "F" + std::to_string(info.param.format) + "P" + std::to_string(info.param.profile);
    });

#endif

#ifndef SOURCE_MATRIX_SLOW

// transfer-run as a program: a video-only source into WAV fails naming the file, exit 1; SIGTERM
// and SIGINT during a transfer cancel it, leave no file and end with 143 and 130.
class TransferRunProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libWexbridge.so")).c_str()), 0);
        out = fs::temp_directory_path() /
              ("matrix-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
    }
    void TearDown() override { fs::remove_all(out); }
    fs::path out;
};

TEST_F(TransferRunProcess, VideoOnlyToWavNamesTheFile) {
    const std::string input =
        transfer_test::Fixture("src-mpv.mpv", Sources()[SourceIndex("src-mpv.mpv")].args);
    const fs::path err = out / "stderr.txt";
    const std::string cmd = Bin("transfer-run") + " --target 'Mi PC' --format 7 --out " +
                            Quote(out.string()) + " " + Quote(input) + " >" +
                            Quote((out / "stdout.txt").string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(transfer_test::Run("cat " + Quote((out / "stdout.txt").string()))
                  .find(input + ": El archivo no tiene audio"),
              std::string::npos);
    EXPECT_NE(transfer_test::Run("cat " + Quote(err.string())).find(input), std::string::npos);
    fs::remove(err);
    fs::remove(out / "stdout.txt");
    EXPECT_TRUE(transfer_test::SortedNames(out.string()).empty());
}

// The decoded sound of the file's first audio stream, mono 48 kHz, and where it starts relative
// to the first video stream (seconds), as ffmpeg and ffprobe see them.
std::vector<std::int16_t> DecodedSound(const std::string& file, const fs::path& scratch) {
    const fs::path raw = scratch / "sound.raw";
    EXPECT_EQ(std::system(("ffmpeg -v error -y -i " + Quote(file) + " -map 0:a:0 -ac 1 -ar 48000 -f s16le " +
                           Quote(raw.string()))
                              .c_str()),
              0);
    std::vector<std::int16_t> samples(fs::file_size(raw) / 2);
    if (FILE* f = std::fopen(raw.c_str(), "rb")) {
        samples.resize(std::fread(samples.data(), 2, samples.size(), f));
        std::fclose(f);
    }
    fs::remove(raw);
    return samples;
}

double SoundLead(const std::string& file) {
    auto start = [&](const char* select) {
        return std::atof(transfer_test::Run("ffprobe -v error -select_streams " + std::string(select) +
                                            " -show_entries stream=start_time -of csv=p=0 " + Quote(file))
                             .c_str());
    };
    return start("a:0") - start("v:0");
}

// The input's AAC priming (its MP4 edit list) must not reach the output. (AVI is not among the
// cases: it cannot declare the priming of its own AAC encoder, which any decoder then plays.)
struct PrimingCase {
    const char* name;
    int format;
    const char* ext;
    bool pictures; // the output has a video stream to measure against
};

class AacPriming : public TransferRunProcess, public ::testing::WithParamInterface<PrimingCase> {};

TEST_P(AacPriming, IsDroppedSoTheSoundStaysWithThePictures) {
    // Noise: its cross-correlation has one sharp peak.
    const std::string input = transfer_test::Fixture(
        "noise.mp4", "-f lavfi -i testsrc2=size=160x120:rate=25 -f lavfi -i "
                     "anoisesrc=seed=7:sample_rate=48000:amplitude=0.5 -t 1 -c:v libx264 -pix_fmt yuv420p "
                     "-c:a aac -ac 2");
    const std::string cmd = Bin("transfer-run") + " --target 'Mi PC' --format " +
                            std::to_string(GetParam().format) + " --out " + Quote(out.string()) + " " +
                            Quote(input) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string output = (out / ("noise." + std::string(GetParam().ext))).string();
    const std::vector<std::int16_t> in = DecodedSound(input, out);
    const std::vector<std::int16_t> got = DecodedSound(output, out);
    ASSERT_GT(in.size(), 24000u);
    ASSERT_GT(got.size(), 24000u);
    // The output sample that matches the input's sample i is i + lag (within +-50 ms).
    int bestLag = 0;
    double best = -1e300;
    for (int lag = -2400; lag <= 2400; ++lag) {
        double sum = 0;
        for (int i = 4800; i < 14400; ++i)
            sum += double(in[std::size_t(i)]) * got[std::size_t(i + lag)];
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    // Where the input's first sample plays, relative to the first picture (or to the start of a
    // file of sound only), in both files.
    const double inputStart = GetParam().pictures ? SoundLead(input) : 0;
    const double outputStart = (GetParam().pictures ? SoundLead(output) : 0) + bestLag / 48000.0;
    EXPECT_NEAR(outputStart, inputStart, 0.005) << "lag " << bestLag;
}

INSTANTIATE_TEST_SUITE_P(Formats, AacPriming,
                         ::testing::Values(PrimingCase{"Mpeg2", FORMAT_MPEG2, "mpeg", true},
                                           PrimingCase{"Wav", FORMAT_WAV, "wav", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignalCase {
    const char* name;
    int signo;
};

class TransferRunSignal : public TransferRunProcess, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TransferRunSignal, CancelsAndLeavesNoFile) {
    // Long enough to be under way when the signal comes.
    const std::string input = transfer_test::Fixture(
        "long.mp4", "-f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i sine -t 120 -c:v libx264 -preset "
                    "ultrafast -pix_fmt yuv420p -c:a aac");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string bin = Bin("transfer-run");
        const std::string dir = out.string();
        std::freopen("/dev/null", "w", stdout);
        ::execl(bin.c_str(), bin.c_str(), "--target", "Mi PC", "--format", "1", "--out", dir.c_str(),
                input.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Under way: the output has appeared.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (transfer_test::SortedNames(out.string()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(transfer_test::SortedNames(out.string()).empty());
    ::kill(pid, GetParam().signo);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().signo);
    EXPECT_TRUE(transfer_test::SortedNames(out.string()).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, TransferRunSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
