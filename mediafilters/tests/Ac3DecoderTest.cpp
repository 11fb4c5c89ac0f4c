// The AC-3 decoder filter on ffmpeg's AC-3 files delivered in uneven pieces, as a demultiplexer
// does: PCM like ffmpeg's own decode, one sample per frame with continuous times, discontinuities
// decoded, damaged frames replaced by silence, and the connection rules.
#include "Ac3Decoder.h"
#include "FilterHarness.h"

#include "../../ac3/tests/Ac3Fixtures.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

using namespace wbtest;
using namespace wexbridge;

namespace {

mg::CMediaType Ac3Type(DWORD rate) {
    mg::CMediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3);
    WAVEFORMATEX w{WAVE_FORMAT_DOLBY_AC3, 2, rate, 24000, 1, 0, 0};
    mt.WriteFormat(w, FORMAT_WaveFormatEx);
    return mt;
}

// Pieces of 1000, 3001, 517, 6000 ... bytes; the first one stamped 0 and marked as a discontinuity.
std::vector<Chunk> Pieces(const std::vector<BYTE>& data) {
    const std::size_t sizes[] = {1000, 3001, 517, 6000, 1536, 2};
    std::vector<Chunk> out;
    std::size_t pos = 0;
    for (int i = 0; pos < data.size(); ++i) {
        std::size_t n = std::min(sizes[i % 6], data.size() - pos);
        Chunk c;
        c.bytes.assign(data.begin() + long(pos), data.begin() + long(pos + n));
        if (i == 0) {
            c.start = 0;
            c.stop = 1;
            c.discontinuity = true;
        }
        out.push_back(std::move(c));
        pos += n;
    }
    return out;
}

struct Decoded {
    std::vector<short> pcm;
    std::vector<Captured> samples;
};

Decoded Decode(const std::vector<Chunk>& chunks, DWORD rate) {
    auto src = core::MakeCom<CChunkSource>(Ac3Type(rate), chunks);
    auto dec = core::MakeCom<CAC3Decoder>();
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::vector<IBaseFilter*> chain{src.Get(), dec.Get(), sink.Get()};
    Decoded d;
    EXPECT_EQ(ConnectChain(chain), S_OK);
    EXPECT_TRUE(RunChain(chain, sink.Get()));
    d.samples = sink->Samples();
    auto bytes = sink->AllBytes();
    d.pcm.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < d.pcm.size(); ++i)
        d.pcm[i] = short(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    Teardown(chain);
    return d;
}

} // namespace

class Ac3DecoderFiles : public ::testing::TestWithParam<ac3test::Ac3Fixture> {};

TEST_P(Ac3DecoderFiles, MatchesFfmpegWithOneStampedSamplePerFrame) {
    std::string path = ac3test::Ac3File(GetParam());
    auto data = ac3test::ReadFile(path);
    ASSERT_FALSE(data.empty());
    Decoded d = Decode(Pieces(data), DWORD(GetParam().sampleRate));
    auto ref = ac3test::FfmpegStereoDecode(path);
    EXPECT_EQ(d.pcm.size(), ref.size()); // every frame, the last one and the discontinuity included
    EXPECT_GT(ac3test::SnrDb(ref, d.pcm), 60.0);
    REFERENCE_TIME expected = 0;
    for (std::size_t i = 0; i < d.samples.size(); ++i) {
        ASSERT_EQ(d.samples[i].bytes.size(), 6144u);
        EXPECT_EQ(d.samples[i].start, expected) << "frame " << i;
        expected = d.samples[i].stop;
        EXPECT_EQ(d.samples[i].stop - d.samples[i].start, 1536 * UNITS / GetParam().sampleRate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Ac3DecoderFiles,
    ::testing::Values(ac3test::Ac3Fixture{48000, 2, 192}, ac3test::Ac3Fixture{44100, 2, 384},
                      ac3test::Ac3Fixture{32000, 2, 640}, ac3test::Ac3Fixture{48000, 6, 448}),
    [](const auto& info) {
        return std::to_string(info.param.sampleRate) + "_" + std::to_string(info.param.channels) + "ch";
    });

TEST(Ac3Decoder, DamagedFramesBecomeSilenceAndGarbageIsSkipped) {
    auto data = ac3test::ReadFile(ac3test::Ac3File({48000, 2, 192}));
    ASSERT_GT(data.size(), 20u * 768);
    std::size_t frames = data.size() / 768; // 192 kbit/s at 48 kHz: 768-byte frames
    auto damaged = data;
    damaged[10 * 768 + 300] ^= 0xFF; // inside frame 10
    // Garbage (with a false sync byte) before the stream and between two frames.
    std::vector<BYTE> garbage = {0x00, 0x0B, 0x12, 0x0B, 0x77, 0x00, 0x00, 0xFF, 0x55};
    damaged.insert(damaged.begin() + 20 * 768, garbage.begin(), garbage.end());
    damaged.insert(damaged.begin(), garbage.begin(), garbage.end());
    Decoded d = Decode(Pieces(damaged), 48000);
    EXPECT_EQ(d.samples.size(), frames);
    ASSERT_GT(d.samples.size(), 11u);
    bool silent =
        std::all_of(d.samples[10].bytes.begin(), d.samples[10].bytes.end(), [](BYTE b) { return b == 0; });
    EXPECT_TRUE(silent);
    EXPECT_EQ(d.samples[11].start, 11 * 1536 * UNITS / 48000);
}

TEST(Ac3Decoder, ConnectionRules) {
    auto dec = core::MakeCom<CAC3Decoder>();
    EXPECT_EQ(dec->CheckInputType(Ac3Type(48000)), S_OK);
    EXPECT_EQ(dec->CheckInputType(PcmType(48000, 2, 16)), VFW_E_TYPE_NOT_ACCEPTED);
    mg::CMediaType noFormat(MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3);
    EXPECT_EQ(dec->CheckInputType(noFormat), VFW_E_TYPE_NOT_ACCEPTED);
    mg::CMediaType out;
    EXPECT_EQ(dec->GetMediaType(0, &out), E_UNEXPECTED);
    EXPECT_EQ(dec->CheckTransform(Ac3Type(48000), PcmType(48000, 2, 16)), S_OK);
    EXPECT_EQ(dec->CheckTransform(Ac3Type(48000), PcmType(48000, 2, 8)), VFW_E_TYPE_NOT_ACCEPTED);

    auto src = core::MakeCom<CChunkSource>(Ac3Type(44100), std::vector<Chunk>{});
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::vector<IBaseFilter*> chain{src.Get(), dec.Get(), sink.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    ASSERT_EQ(dec->GetMediaType(0, &out), S_OK);
    auto wf = out.GetWaveFormat();
    ASSERT_TRUE(wf);
    EXPECT_EQ(wf->nSamplesPerSec, 44100u);
    EXPECT_EQ(wf->nAvgBytesPerSec, 4u * 44100);
    EXPECT_EQ(wf->nBlockAlign, 4);
    EXPECT_EQ(dec->GetMediaType(1, &out), VFW_S_NO_MORE_ITEMS);
    EXPECT_EQ(dec->GetMediaType(-1, &out), E_INVALIDARG);
    Teardown(chain);
}

TEST(Ac3Decoder, TheFirstFrameStartingInAStampedSampleTakesItsTime) {
    auto data = ac3test::ReadFile(ac3test::Ac3File({48000, 2, 192}));
    auto pieces = Pieces(data); // 768-byte frames; the fourth piece covers bytes 4518 ... 10517
    pieces[3].start = 10 * UNITS;
    pieces[3].stop = 11 * UNITS;
    Decoded d = Decode(pieces, 48000);
    ASSERT_GT(d.samples.size(), 8u);
    EXPECT_EQ(d.samples[5].start, 5 * 1536 * UNITS / 48000); // started in the third piece
    EXPECT_EQ(d.samples[6].start, 10 * UNITS);               // frame 6 begins at byte 4608
    EXPECT_EQ(d.samples[7].start, 10 * UNITS + 1536 * UNITS / 48000);
}
