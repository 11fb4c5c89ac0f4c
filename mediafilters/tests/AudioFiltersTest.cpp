// Time grabber, track filter and WAV writer: times passed on, levels and gain (checked with
// sox), the WAV layout (checked with soxi and ffprobe), odd lengths and write failures.
#include "EventGraph.h"
#include "FilterHarness.h"
#include "TimeGrabber.h"
#include "TrackFilter.h"
#include "WaveWriterFilter.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <thread>

using namespace wbtest;
using namespace wexbridge;

namespace {

double SoxRmsDb(const std::string& path) {
    std::string out;
    RunCommand("sox '" + path + "' -n stats 2>&1", &out);
    auto at = out.find("RMS lev dB");
    if (at == std::string::npos)
        return 999;
    return std::stod(out.substr(at + 10));
}

std::string Soxi(const std::string& option, const std::string& path) {
    std::string out;
    RunCommand("soxi " + option + " '" + path + "' 2>&1", &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

std::uint32_t Le32(const std::vector<BYTE>& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

// Writes `chunks` of `type` through the optional filters in `middle` into a WAV file.
bool WriteWav(const mg::CMediaType& type, std::vector<Chunk> chunks, const std::string& path,
              std::vector<IBaseFilter*> middle = {}, CEventGraph* events = nullptr) {
    auto src = core::MakeCom<CChunkSource>(type, std::move(chunks));
    auto wav = core::MakeCom<CWaveWriterFilter>();
    std::u16string name(path.begin(), path.end());
    wav->SetFileName(name.c_str(), nullptr);
    if (events)
        wav->JoinFilterGraph(events, u"Wave Writer");
    std::vector<IBaseFilter*> chain{src.Get()};
    chain.insert(chain.end(), middle.begin(), middle.end());
    chain.push_back(wav.Get());
    bool ok = SUCCEEDED(ConnectChain(chain)) &&
              RunChain(chain, wav.Get(), 10000, [events] { return events && events->Has(EC_ERRORABORT); });
    Teardown(chain);
    if (events)
        wav->JoinFilterGraph(nullptr, nullptr);
    return ok;
}

} // namespace

TEST(TimeGrabber, ReportsTheLastStartTimeAndPassesSamplesUnchanged) {
    auto grabber = core::MakeCom<CTimeGrabber>();
    REFERENCE_TIME t = -1;
    ASSERT_EQ(grabber->GetTime(&t), S_OK);
    EXPECT_EQ(t, 0);
    auto tone = ToneS16(8000, 8000, 0.5);
    auto src = core::MakeCom<CChunkSource>(PcmType(8000, 2, 16), Chunks(tone, 3200, 8000, 4));
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::vector<IBaseFilter*> chain{src.Get(), grabber.Get(), sink.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    ASSERT_TRUE(RunChain(chain, sink.Get()));
    EXPECT_EQ(sink->AllBytes(), tone);
    grabber->GetTime(&t);
    EXPECT_EQ(t, REFERENCE_TIME(9) * 800 * UNITS / 8000); // the tenth chunk starts at 0.9 s
    Teardown(chain);
    grabber->GetTime(&t); // times persist across stops
    EXPECT_EQ(t, 9000000);
    ComPtr<ITimeGrabber> viaQi;
    EXPECT_EQ(
        static_cast<IBaseFilter*>(grabber.Get())->QueryInterface(IID_ITimeGrabber, viaQi.GetVoidAddress()),
        S_OK);
}

// A decoder's picture handed on in its own buffers goes through the grabber without being
// written into a buffer on the way: once, where the renderer reads it.
TEST(TimeGrabber, PassesDeferredContentOnWithoutCopyingIt) {
    auto grabber = core::MakeCom<CTimeGrabber>();
    auto tone = ToneS16(8000, 8000, 0.5);
    std::atomic<int> writes{0}, clones{0};
    auto chunks = Chunks(tone, 3200, 8000, 4);
    for (Chunk& c : chunks) {
        c.deferredWrites = &writes;
        c.deferredClones = &clones;
    }
    const int count = int(chunks.size());
    auto src = core::MakeCom<CChunkSource>(PcmType(8000, 2, 16), chunks);
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::vector<IBaseFilter*> chain{src.Get(), grabber.Get(), sink.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    ASSERT_TRUE(RunChain(chain, sink.Get()));
    EXPECT_EQ(sink->AllBytes(), tone);
    EXPECT_EQ(writes.load(), count); // by the renderer only
    EXPECT_EQ(clones.load(), count); // the grabber's own buffers took the content as it was
    Teardown(chain);
}

TEST(TimeGrabber, AnotherThreadReadsTheTimeOfEachSampleWhileTheStreamRuns) {
    auto grabber = core::MakeCom<CTimeGrabber>();
    auto tone = ToneS16(8000, 8000, 0.5);
    auto src = core::MakeCom<CChunkSource>(PcmType(8000, 2, 16), Chunks(tone, 1600, 8000, 4));
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::atomic<REFERENCE_TIME> current{-1}, seen{-1};
    std::atomic<int> missed{0};
    // Each sample waits at the renderer until the polling thread has read its time.
    sink->onSample = [&](const Captured& c) {
        current = c.start;
        for (int i = 0; i < 2000 && seen.load() != c.start; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (seen.load() != c.start)
            ++missed;
    };
    std::atomic<bool> done{false};
    std::thread poller([&] {
        while (!done) {
            REFERENCE_TIME t = -1;
            grabber->GetTime(&t);
            if (t == current.load())
                seen = t;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::vector<IBaseFilter*> chain{src.Get(), grabber.Get(), sink.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    EXPECT_TRUE(RunChain(chain, sink.Get()));
    done = true;
    poller.join();
    Teardown(chain);
    EXPECT_EQ(sink->Samples().size(), 20u);
    EXPECT_EQ(missed.load(), 0);
}

TEST(TrackFilter, LevelQueueEdges) {
    auto track = core::MakeCom<CTrackFilter>();
    float level = -1;
    EXPECT_EQ(track->GetLevel(0, &level), S_OK);
    EXPECT_EQ(level, 0.0f);
    track->AddLevel(0.5f, 0, 100);
    track->AddLevel(0.25f, 100, 200);
    track->GetLevel(100, &level); // exactly at the first one's stop time
    EXPECT_EQ(level, 0.5f);
    track->GetLevel(150, &level);
    EXPECT_EQ(level, 0.25f);
    track->GetLevel(50, &level); // the first one is gone
    EXPECT_EQ(level, 0.0f);
    for (int i = 0; i < 2000; ++i)
        track->AddLevel(1.0f, 1000 + i, 1001 + i);
    track->GetLevel(1000 + 998, &level);
    EXPECT_EQ(level, 1.0f);
    track->GetLevel(1000 + 1500, &level); // entries past the first 1000 were dropped
    EXPECT_EQ(level, 0.0f);
}

TEST(TrackFilter, GainAndPeaksPerWidth) {
    struct Case {
        mg::CMediaType type;
        std::vector<BYTE> in;
        float gain;
        std::vector<BYTE> out;
        float peak;
    } cases[] = {
        {PcmType(8000, 1, 16),
         {0x20, 0x4E},
         2.0f,
         {0xFF, 0x7F},
         float(40000.0 / 32767)}, // 20000 doubled saturates
        {PcmType(8000, 1, 8), {128}, 1.0f, {128}, 0.0f},
        {PcmType(8000, 1, 24), {0x00, 0x00, 0x40}, 0.5f, {0x00, 0x00, 0x20}, 0.25f},
        {PcmType(8000, 1, 32), {0x00, 0x00, 0x00, 0x40}, 0.5f, {0x00, 0x00, 0x00, 0x20}, 0.25f},
        {FloatType(8000, 1), {0x00, 0x00, 0x00, 0x3F}, 0.5f, {0x00, 0x00, 0x80, 0x3E}, 0.25f},
    };
    for (auto& c : cases) {
        auto src = core::MakeCom<CChunkSource>(c.type, std::vector<Chunk>{{c.in, 0, 1000}});
        auto track = core::MakeCom<CTrackFilter>();
        track->SetGain(c.gain);
        auto sink = core::MakeCom<CCaptureRenderer>();
        std::vector<IBaseFilter*> chain{src.Get(), track.Get(), sink.Get()};
        ASSERT_EQ(ConnectChain(chain), S_OK);
        ASSERT_TRUE(RunChain(chain, sink.Get()));
        EXPECT_EQ(sink->AllBytes(), c.out);
        float level = -1;
        track->GetLevel(500, &level);
        EXPECT_FLOAT_EQ(level, c.peak);
        Teardown(chain);
    }
}

TEST(TrackFilter, RefusesTypesItCannotConvert) {
    auto track = core::MakeCom<CTrackFilter>();
    mg::CMediaType video(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(track->CheckInputType(video), VFW_E_TYPE_NOT_ACCEPTED);
    mg::CMediaType noFormat(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
    EXPECT_EQ(track->CheckInputType(noFormat), VFW_E_TYPE_NOT_ACCEPTED);
    auto badAlign = PcmType(8000, 2, 16);
    badAlign.pbFormat[12] = 1; // block align smaller than the frames it claims
    EXPECT_EQ(track->CheckInputType(badAlign), VFW_E_TYPE_NOT_ACCEPTED);
}

TEST(TrackFilter, HalfGainReadsSixDecibelsDownWithSox) {
    std::string dir = ScratchDir("gain");
    auto tone = ToneS16(44100, 44100, 0.5);
    ASSERT_TRUE(WriteWav(PcmType(44100, 2, 16), Chunks(tone, 17640, 44100, 4), dir + "/in.wav"));
    auto track = core::MakeCom<CTrackFilter>();
    track->SetGain(0.5f);
    ASSERT_TRUE(
        WriteWav(PcmType(44100, 2, 16), Chunks(tone, 17640, 44100, 4), dir + "/half.wav", {track.Get()}));
    double in = SoxRmsDb(dir + "/in.wav"), half = SoxRmsDb(dir + "/half.wav");
    EXPECT_NEAR(half - in, -6.02, 0.02);
    std::filesystem::remove_all(dir);
}

TEST(WaveWriter, ThousandBytesOfStereoHaveTheExactLayout) {
    std::string dir = ScratchDir("wav1000");
    std::string path = dir + "/a.wav";
    std::vector<BYTE> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = BYTE(i * 7);
    ASSERT_TRUE(WriteWav(PcmType(44100, 2, 16), {{data, 0, 56689}}, path));
    auto file = ReadFile(path);
    ASSERT_EQ(file.size(), 1044u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(file, 4), 1036u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(file, 16), 16u);
    EXPECT_EQ(Le32(file, 24), 44100u);
    EXPECT_EQ(Le32(file, 28), 176400u);
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(Le32(file, 40), 1000u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 44));
    EXPECT_EQ(Soxi("-r", path), "44100");
    EXPECT_EQ(Soxi("-c", path), "2");
    EXPECT_EQ(Soxi("-s", path), "250");
    std::string probe;
    RunCommand("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 '" + path +
                   "'",
               &probe);
    EXPECT_EQ(probe, "pcm_s16le,44100,2\n");
    std::filesystem::remove_all(dir);
}

TEST(WaveWriter, FloatAndOddLengthFiles) {
    std::string dir = ScratchDir("wavfloat");
    std::vector<BYTE> floats(800, 0);
    ASSERT_TRUE(WriteWav(FloatType(48000, 2), {{floats, 0, 10}}, dir + "/f.wav"));
    auto f = ReadFile(dir + "/f.wav");
    ASSERT_EQ(f.size(), 844u);
    EXPECT_EQ(f[20] | (f[21] << 8), 3);
    EXPECT_EQ(Le32(f, 16), 16u);
    std::string probe;
    RunCommand("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + dir + "/f.wav'", &probe);
    EXPECT_EQ(probe, "pcm_f32le\n");

    // Mono 8-bit with an odd byte count: the data chunk keeps its length, a pad byte follows.
    std::vector<BYTE> odd(999, 128);
    ASSERT_TRUE(WriteWav(PcmType(8000, 1, 8), {{odd, 0, 10}}, dir + "/odd.wav"));
    auto o = ReadFile(dir + "/odd.wav");
    ASSERT_EQ(o.size(), 44u + 1000u);
    EXPECT_EQ(Le32(o, 40), 999u);
    EXPECT_EQ(Le32(o, 4), 36u + 1000u);
    EXPECT_EQ(Soxi("-s", dir + "/odd.wav"), "999");
    std::filesystem::remove_all(dir);
}

TEST(WaveWriter, WriteFailuresAbortTheStream) {
    // A file size limit makes the third sample's write fail (as a full disk would).
    std::string dir = ScratchDir("wavfull");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit{2500, saved.rlim_max}; // the soft limit only, so it can be raised again
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    struct Restore {
        rlimit r;
        ~Restore() { setrlimit(RLIMIT_FSIZE, &r); }
    } restore{saved}; // later cases and the tools they start write freely
    auto events = core::MakeCom<CEventGraph>();
    std::vector<Chunk> chunks(4, Chunk{std::vector<BYTE>(1000, 1), 0, 10});
    EXPECT_FALSE(WriteWav(PcmType(8000, 1, 16), chunks, dir + "/full.wav", {}, events.Get()));
    EXPECT_TRUE(events->Has(EC_ERRORABORT));

    // /dev/full fails the header placeholder already: the start fails.
    EXPECT_FALSE(WriteWav(PcmType(8000, 1, 16), chunks, "/dev/full"));

    // A file that cannot be created fails the start.
    auto src = core::MakeCom<CChunkSource>(PcmType(8000, 1, 16), std::vector<Chunk>{});
    auto wav = core::MakeCom<CWaveWriterFilter>();
    wav->SetFileName(u"/nonexistent-folder/x.wav", nullptr);
    std::vector<IBaseFilter*> chain{src.Get(), wav.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    EXPECT_EQ(wav->Pause(), E_FAIL);
    Teardown(chain);
}

TEST(WaveWriter, HeaderSizesStopBeforeFourGigabytes) {
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    for (auto n : {CWaveWriterFilter::kMaxDataBytes, CWaveWriterFilter::kMaxDataBytes - 1}) {
        auto h = CWaveWriterFilter::MakeHeader(f, std::uint32_t(n));
        EXPECT_EQ(Le32(h, 4), 36 + n + (n & 1)); // RIFF size with the pad byte still fits in 32 bits
        EXPECT_EQ(Le32(h, 40), n);
    }
}

TEST(WaveWriter, GetCurFileBeforeSetFileNameIsEmpty) {
    auto wav = core::MakeCom<CWaveWriterFilter>();
    LPOLESTR name = nullptr;
    ASSERT_EQ(wav->GetCurFile(&name, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"");
    CoTaskMemFree(name);
    EXPECT_EQ(wav->GetCurFile(nullptr, nullptr), E_POINTER);
}
