// The recorder over a lavfi and a file-backed input, refused and silent inputs, the blocks an
// input lost, and the writer's WAV files checked with soxi (kept at Stop, dropped by Discard).
#include "RecordObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace audioengine;
namespace fs = std::filesystem;

namespace {

std::string Soxi(const std::string& flag, const std::string& path) {
    std::string out;
    FILE* p = ::popen(("soxi " + flag + " '" + path + "' 2>/dev/null").c_str(), "r");
    char buf[128];
    while (p && std::fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        ::pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("record-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Reads `blocks` blocks from a started recorder into one vector.
std::vector<float> Capture(CAudioRecorder& r, int blocks) {
    std::vector<float> all;
    SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, kRecordBlockFloats);
    for (int i = 0; i < blocks; ++i) {
        EXPECT_EQ(r.ReadBlock(0, 0, &block), S_OK);
        LONG hi = -1;
        SafeArrayGetUBound(block, 1, &hi);
        void* data = nullptr;
        SafeArrayAccessData(block, &data);
        all.insert(all.end(), static_cast<float*>(data), static_cast<float*>(data) + hi + 1);
        SafeArrayUnaccessData(block);
    }
    SafeArrayDestroy(block);
    return all;
}

} // namespace

TEST_F(RecordTest, LavfiSineArrivesAsBlocksOfTheFormat) {
    for (short channels : {short(1), short(2)}) {
        SCOPED_TRACE(channels);
        auto r = core::MakeCom<CAudioRecorder>();
        r->SetInput("lavfi:sine=frequency=1000:sample_rate=48000");
        ASSERT_EQ(r->SetFormat(48000, channels, 16), S_OK);
        ASSERT_EQ(r->StartCapture(), S_OK) << r->LastError();
        const auto samples = Capture(*r, 10);
        ASSERT_EQ(samples.size(), 10u * kRecordBlockFloats);
        LONGLONG frames = 0;
        r->GetLength(&frames);
        EXPECT_EQ(frames, LONGLONG(samples.size()) / channels);
        // 1000 Hz: two zero crossings a millisecond on channel 0.
        int crossings = 0;
        for (std::size_t i = std::size_t(channels); i < samples.size(); i += std::size_t(channels))
            crossings += (samples[i - std::size_t(channels)] < 0) != (samples[i] < 0);
        const double seconds = double(frames) / 48000.0;
        EXPECT_NEAR(crossings / seconds, 2000.0, 60.0);
        if (channels == 2) {
            EXPECT_EQ(samples[100], samples[101]);
        }
        r->StopCapture();
    }
}

TEST_F(RecordTest, InputsThatCannotRecordAreRefused) {
    const std::string fifo = (dir / "silent.wav").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& input : std::vector<std::string>{"v4l2:/dev/video0", "nada:x", "sin-dos-puntos", "file:/no/such.wav",
                                    "lavfi:testsrc", "file:" + fifo /* not a sound file */}) {
        SCOPED_TRACE(input);
        auto r = core::MakeCom<CAudioRecorder>();
        r->SetInput(input);
        r->SetFormat(44100, 2, 16);
        EXPECT_EQ(r->StartCapture(), E_FAIL);
        EXPECT_FALSE(r->LastError().empty());
        SAFEARRAY* block = nullptr;
        EXPECT_EQ(r->ReadBlock(0, 0, &block), E_UNEXPECTED);
    }
}

TEST_F(RecordTest, WriterStoresEachResolutionAndRenamesOnlyAtStop) {
    const std::string source = (dir / "tone.wav").string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:d=3 '" +
                           source + "'").c_str()),
              0);
    for (short bits : {short(8), short(16), short(24), short(32)}) {
        SCOPED_TRACE(bits);
        const std::string target = (dir / ("rec" + std::to_string(bits) + ".wav")).string();
        auto r = core::MakeCom<CAudioRecorder>();
        r->SetInput("file:" + source);
        r->SetFormat(44100, 1, bits);
        ASSERT_EQ(r->StartCapture(), S_OK) << r->LastError();
        auto w = core::MakeCom<CAudioRecordWriter>();
        ASSERT_EQ(w->SetBitsPerSample(bits), S_OK);
        core::Bstr path = core::Bstr::FromUtf8(target);
        ASSERT_EQ(w->SetTargetFile(path), S_OK);
        ASSERT_EQ(w->SetFormat(44100, 1), S_OK);
        ASSERT_EQ(w->Start(), S_OK);
        SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, kRecordBlockFloats);
        for (int i = 0; i < 20; ++i) {
            ASSERT_EQ(r->ReadBlock(0, 0, &block), S_OK);
            ASSERT_EQ(w->TakeBlock(block), S_OK);
        }
        SafeArrayDestroy(block);
        EXPECT_FALSE(fs::exists(target)); // still under its hidden name
        ASSERT_EQ(w->Stop(), S_OK);
        EXPECT_EQ(Soxi("-r", target), "44100");
        EXPECT_EQ(Soxi("-c", target), "1");
        EXPECT_EQ(Soxi("-b", target), std::to_string(bits));
        EXPECT_EQ(Soxi("-s", target), std::to_string(20 * kRecordBlockFloats));
        if (bits == 32) {
            EXPECT_NE(Soxi("-e", target).find("Floating"), std::string::npos);
        }
    }
    {
        // A recording never stopped leaves nothing behind.
        auto w = core::MakeCom<CAudioRecordWriter>();
        core::Bstr path = core::Bstr::FromUtf8((dir / "dropped.wav").string());
        w->SetTargetFile(path);
        w->SetFormat(44100, 2);
        ASSERT_EQ(w->Start(), S_OK);
    }
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("dropped"), std::string::npos) << e.path();
    auto w = core::MakeCom<CAudioRecordWriter>();
    EXPECT_EQ(w->SetBitsPerSample(12), E_INVALIDARG);
    EXPECT_EQ(w->Start(), E_UNEXPECTED);
}

TEST_F(RecordTest, DiscardLeavesTheTargetAsItWas) {
    const std::string target = (dir / "kept.wav").string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=sample_rate=8000:d=1 '" + target + "'").c_str()),
              0);
    const std::string before = Soxi("-s", target);
    auto w = core::MakeCom<CAudioRecordWriter>();
    core::Bstr path = core::Bstr::FromUtf8(target);
    w->SetTargetFile(path);
    w->SetFormat(44100, 2);
    EXPECT_EQ(w->Discard(), S_FALSE); // nothing open yet
    ASSERT_EQ(w->Start(), S_OK);
    SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, kRecordBlockFloats);
    ASSERT_EQ(w->TakeBlock(block), S_OK);
    SafeArrayDestroy(block);
    EXPECT_EQ(w->Discard(), S_OK);
    EXPECT_EQ(w->Stop(), E_UNEXPECTED); // nothing left to keep
    EXPECT_EQ(Soxi("-s", target), before);
    EXPECT_EQ(Soxi("-r", target), "8000");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no hidden file left
}

// A file whose time stamps jump by half a second after 1.2 s (as a device overrun leaves them)
// loses ceil(24000 / 1024) = 24 blocks of 48 kHz mono; the same file without the jump none.
TEST_F(RecordTest, BlocksLostByTheInputAreCounted) {
    struct Case {
        const char* name;
        const char* filter;
        LONGLONG lost;
    };
    for (const Case c : {Case{"gap", "asetpts=PTS+gte(T\\,1.2)*0.5/TB", 24}, Case{"whole", "anull", 0}}) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / (std::string(c.name) + ".mka")).string();
        ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=1000:sample_rate=48000:d=1.5 -af '" +
                               std::string(c.filter) + "' -c:a pcm_s16le '" + file + "'")
                                  .c_str()),
                  0);
        auto r = core::MakeCom<CAudioRecorder>();
        r->SetInput("file:" + file);
        r->SetFormat(48000, 1, 16);
        ASSERT_EQ(r->StartCapture(), S_OK) << r->LastError();
        Capture(*r, 62); // 1.32 s: past the jump
        EXPECT_GE(r->LostBlocks(), c.lost - 1); // the container keeps milliseconds
        EXPECT_LE(r->LostBlocks(), c.lost);
        r->StopCapture();
    }
}
