// The MP3 writer: duration (ffprobe), clean decode close to the input (ffmpeg), the encoder's
// information frame, the rates below 32 kHz, and the last partial chunk.
#include "FilterHarness.h"
#include "LameWriterFilter.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace wbtest;
using namespace wexbridge;

namespace {

std::vector<BYTE> ToneMono(int rate, int frames) {
    std::vector<BYTE> b(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        auto s = std::int16_t(std::lround(std::sin(2 * M_PI * 440 * i / rate) * 16000));
        b[std::size_t(i) * 2] = BYTE(s & 0xFF);
        b[std::size_t(i) * 2 + 1] = BYTE(std::uint16_t(s) >> 8);
    }
    return b;
}

bool WriteMp3(const mg::CMediaType& type, const std::vector<BYTE>& pcm, std::size_t chunk,
              const std::string& path) {
    auto wf = type.GetWaveFormat();
    auto src =
        core::MakeCom<CChunkSource>(type, Chunks(pcm, chunk, int(wf->nSamplesPerSec), wf->nBlockAlign));
    auto mp3 = core::MakeCom<CLAMEWriterFilter>();
    std::u16string name(path.begin(), path.end());
    mp3->SetFileName(name.c_str(), nullptr);
    std::vector<IBaseFilter*> chain{src.Get(), mp3.Get()};
    bool ok = SUCCEEDED(ConnectChain(chain)) && RunChain(chain, mp3.Get());
    Teardown(chain);
    return ok;
}

// Seconds of audio ffmpeg decodes (it drops the encoder's delay and padding that the
// information frame records).
double DecodedSeconds(const std::string& path, int rate) {
    std::string out;
    RunCommand("ffmpeg -nostdin -v error -i '" + path + "' -ac 1 -f s16le - | wc -c", &out);
    return out.empty() ? -1 : std::stod(out) / 2 / rate;
}

std::vector<short> DecodeS16(const std::string& path, int channels) {
    std::string raw = path + ".s16";
    RunCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -ac " + std::to_string(channels) +
               " -f s16le '" + raw + "'");
    auto b = ReadFile(raw);
    std::vector<short> s(b.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = short(b[2 * i] | (b[2 * i + 1] << 8));
    return s;
}

// Best signal-to-noise ratio over small lags of `test` against `ref` (both mono or interleaved).
double BestSnr(const std::vector<short>& ref, const std::vector<short>& test, int step) {
    double best = -100;
    for (int lag = -2000; lag <= 2000; lag += step) {
        double sig = 0, err = 0;
        for (std::size_t i = 4000; i + 4000 < ref.size(); ++i) {
            long j = long(i) + lag;
            if (j < 0 || std::size_t(j) >= test.size())
                continue;
            double r = ref[i], d = test[std::size_t(j)] - r;
            sig += r * r;
            err += d * d;
        }
        if (err > 0)
            best = std::max(best, 10 * std::log10(sig / err));
    }
    return best;
}

} // namespace

TEST(LameWriter, StereoToneHasItsDurationDecodesCleanlyAndCarriesTheInformationFrame) {
    std::string dir = ScratchDir("mp3");
    std::string path = dir + "/tone.mp3";
    const int frames = 44100 * 2 + 700; // not a whole number of chunks
    auto pcm = ToneS16(44100, frames, 0.5);
    ASSERT_TRUE(WriteMp3(PcmType(44100, 2, 16), pcm, 1000, path));
    EXPECT_NEAR(DecodedSeconds(path, 44100), double(frames) / 44100, 1152.0 / 44100);
    std::string err;
    EXPECT_EQ(RunCommand("ffmpeg -nostdin -v error -i '" + path + "' -f null - 2>&1", &err), 0);
    EXPECT_EQ(err, "");
    std::string probe;
    RunCommand(
        "ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,bit_rate -of csv=p=0 '" +
            path + "'",
        &probe);
    EXPECT_EQ(probe, "mp3,44100,2,128000\n");
    auto head = ReadFile(path);
    head.resize(std::min<std::size_t>(head.size(), 1000));
    std::string text(head.begin(), head.end());
    EXPECT_NE(text.find("Info"), std::string::npos);
    EXPECT_NE(text.find("LAME"), std::string::npos);
    std::vector<short> ref(pcm.size() / 2);
    for (std::size_t i = 0; i < ref.size(); ++i)
        ref[i] = short(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    EXPECT_GT(BestSnr(ref, DecodeS16(path, 2), 2), 20.0);
    std::filesystem::remove_all(dir);
}

TEST(LameWriter, LowRatesAndOtherWidthsAreEncoded) {
    std::string dir = ScratchDir("mp3rates");
    struct Case {
        int rate;
        mg::CMediaType type;
    } cases[] = {{16000, PcmType(16000, 1, 16)},
                 {22050, PcmType(22050, 1, 16)},
                 {24000, PcmType(24000, 1, 16)},
                 {48000, PcmType(48000, 1, 16)}};
    for (auto& c : cases) {
        std::string path = dir + "/" + std::to_string(c.rate) + ".mp3";
        auto pcm = ToneMono(c.rate, c.rate);
        ASSERT_TRUE(WriteMp3(c.type, pcm, 3000, path)) << c.rate;
        std::string probe;
        RunCommand("ffprobe -v error -show_entries stream=sample_rate,channels -of csv=p=0 '" + path + "'",
                   &probe);
        EXPECT_EQ(probe, std::to_string(c.rate) + ",1\n");
        EXPECT_NEAR(DecodedSeconds(path, c.rate), 1.0, 1152.0 / c.rate);
    }
    // 24-bit input is converted to 16 bits first.
    auto mono = ToneMono(32000, 32000);
    std::vector<BYTE> pcm24;
    for (std::size_t i = 0; i < mono.size(); i += 2) {
        pcm24.push_back(0);
        pcm24.push_back(mono[i]);
        pcm24.push_back(mono[i + 1]);
    }
    ASSERT_TRUE(WriteMp3(PcmType(32000, 1, 24), pcm24, 3000, dir + "/24.mp3"));
    std::vector<short> ref(mono.size() / 2);
    for (std::size_t i = 0; i < ref.size(); ++i)
        ref[i] = short(mono[2 * i] | (mono[2 * i + 1] << 8));
    EXPECT_GT(BestSnr(ref, DecodeS16(dir + "/24.mp3", 1), 1), 20.0);
    std::filesystem::remove_all(dir);
}

TEST(LameWriter, TheLastPartialChunkIsEncoded) {
    std::string dir = ScratchDir("mp3tail");
    // Ten chunks and a half: without the partial chunk the file would be 12 ms short.
    const int frames = 1152 * 10 + 576;
    auto pcm = ToneMono(44100, frames);
    ASSERT_TRUE(WriteMp3(PcmType(44100, 1, 16), pcm, 1000, dir + "/t.mp3"));
    EXPECT_NEAR(DecodedSeconds(dir + "/t.mp3", 44100), double(frames) / 44100, 0.002);
    std::filesystem::remove_all(dir);
}

TEST(LameWriter, RefusesWhatItCannotEncode) {
    auto mp3 = core::MakeCom<CLAMEWriterFilter>();
    EXPECT_EQ(mp3->CheckMediaType(PcmType(44100, 6, 16)), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(mp3->CheckMediaType(mg::CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24)),
              VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(mp3->CheckMediaType(FloatType(44100, 2)), S_OK);
}

TEST(LameWriter, ChunksAreCutAcrossSamples) {
    std::string dir = ScratchDir("mp3chunks");
    auto src = core::MakeCom<CChunkSource>(PcmType(44100, 2, 16), std::vector<Chunk>{});
    auto mp3 = core::MakeCom<CLAMEWriterFilter>();
    std::string path = dir + "/c.mp3";
    mp3->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr);
    std::vector<IBaseFilter*> chain{src.Get(), mp3.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    ASSERT_EQ(mp3->Pause(), S_OK);
    ASSERT_EQ(mp3->ChunkValues(), 2304u); // 1,152 stereo frames: 4,608 bytes
    ComPtr<IMemAllocator> a = mg::CMemAllocator::Create();
    ALLOCATOR_PROPERTIES want{1, 1000, 1, 0}, got{};
    a->SetProperties(&want, &got);
    a->Commit();
    const std::size_t expected[] = {500, 1000, 1500, 2000, 196};
    for (std::size_t expect : expected) {
        ComPtr<IMediaSample> s;
        ASSERT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
        BYTE* p = nullptr;
        s->GetPointer(&p);
        std::memset(p, 0x11, 1000);
        s->SetActualDataLength(1000);
        ASSERT_EQ(mp3->DoRenderSample(s), S_OK);
        EXPECT_EQ(mp3->PendingValues(), expect); // the first chunk goes to the encoder in the fifth sample
    }
    Teardown(chain);
    std::filesystem::remove_all(dir);
}
