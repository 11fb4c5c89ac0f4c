// Encoders with their presets and the multiplexers, checked with ffprobe.
#include "AudioEncoder.h"
#include "AudioResampler.h"
#include "Decoder.h"
#include "Demuxer.h"
#include "EncoderPresets.h"
#include "EngineError.h"
#include "Fixtures.h"
#include "Muxer.h"
#include "VideoEncoder.h"
#include "VideoScaler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace codecs;
using codecs::test::Fixture;
using codecs::test::OutputPath;
using codecs::test::Probe;

namespace {

struct Job {
    std::string source = "h264aac.mp4";
    DemuxFamily family = DemuxFamily::Mp4;
    std::optional<VideoEncoderSettings> video;
    std::optional<AudioEncoderSettings> audio;
    int scaleWidth = 0, scaleHeight = 0; // a resizer in front of the video encoder
    std::string format;
};

// Source -> decoders -> (resizer) -> encoders -> muxer -> file; returns the first failure.
HRESULT Transcode(const Job& job, const std::string& out) {
    FileByteSource src;
    if (HRESULT hr = src.Open(Fixture(job.source)); FAILED(hr))
        return hr;
    Demuxer d;
    if (HRESULT hr = d.Open(&src, job.family); FAILED(hr))
        return hr;
    int vi = job.video ? d.BestStream(AVMEDIA_TYPE_VIDEO) : -1;
    int ai = job.audio ? d.BestStream(AVMEDIA_TYPE_AUDIO) : -1;
    Decoder vd, ad;
    VideoEncoder ve;
    AudioEncoder ae;
    VideoScaler resizer;
    resizer.Configure(job.scaleWidth, job.scaleHeight, AV_PIX_FMT_YUV420P);
    if (vi >= 0) {
        const AVStream* st = d.Stream(vi);
        if (HRESULT hr = vd.Open(st->codecpar, st->time_base); FAILED(hr))
            return hr;
        int w = job.scaleWidth ? job.scaleWidth : st->codecpar->width;
        int h = job.scaleHeight ? job.scaleHeight : st->codecpar->height;
        if (HRESULT hr = ve.Open(*job.video, w, h, st->avg_frame_rate); FAILED(hr))
            return hr;
    }
    if (ai >= 0) {
        const AVStream* st = d.Stream(ai);
        if (HRESULT hr = ad.Open(st->codecpar, st->time_base); FAILED(hr))
            return hr;
        if (HRESULT hr = ae.Open(*job.audio, st->codecpar->sample_rate, st->codecpar->ch_layout.nb_channels);
            FAILED(hr))
            return hr;
    }
    FileByteSink sink;
    if (HRESULT hr = sink.Open(out); FAILED(hr))
        return hr;
    Muxer mux;
    if (HRESULT hr = mux.Open(job.format, &sink); FAILED(hr))
        return hr;
    int vs = -1, as = -1;
    if (vi >= 0)
        vs = mux.AddStream(ve.Parameters().get(), ve.Context()->framerate);
    if (ai >= 0)
        as = mux.AddStream(ae.Parameters().get());
    if (vs < -1 || as < -1)
        return E_FAIL;
    if (HRESULT hr = mux.Start(); FAILED(hr))
        return hr;

    PacketPtr pkt = MakePacket(), outPkt = MakePacket();
    FramePtr f = MakeFrame(), scaled = MakeFrame();
    auto pumpVideo = [&]() -> HRESULT {
        while (vd.Receive(f.get()) == S_OK) {
            if (HRESULT hr = resizer.Convert(f.get(), scaled.get()); FAILED(hr))
                return hr;
            if (HRESULT hr = ve.Encode(scaled.get()); FAILED(hr))
                return hr;
            while (ve.ReceivePacket(outPkt.get()) == S_OK)
                if (HRESULT hr = mux.Write(vs, outPkt.get()); FAILED(hr))
                    return hr;
        }
        return S_OK;
    };
    auto pumpAudio = [&]() -> HRESULT {
        while (ad.Receive(f.get()) == S_OK) {
            if (HRESULT hr = ae.Encode(f.get()); FAILED(hr))
                return hr;
            while (ae.ReceivePacket(outPkt.get()) == S_OK)
                if (HRESULT hr = mux.Write(as, outPkt.get()); FAILED(hr))
                    return hr;
        }
        return S_OK;
    };
    HRESULT hr;
    while ((hr = d.ReadPacket(pkt.get())) == S_OK) {
        if (pkt->stream_index == vi && vi >= 0) {
            vd.Send(pkt.get());
            if (HRESULT e = pumpVideo(); FAILED(e))
                return e;
        } else if (pkt->stream_index == ai && ai >= 0) {
            ad.Send(pkt.get());
            if (HRESULT e = pumpAudio(); FAILED(e))
                return e;
        }
    }
    if (FAILED(hr))
        return hr;
    if (vi >= 0) {
        vd.Send(nullptr);
        pumpVideo();
        ve.Finish();
        while (ve.ReceivePacket(outPkt.get()) == S_OK)
            if (HRESULT e = mux.Write(vs, outPkt.get()); FAILED(e))
                return e;
    }
    if (ai >= 0) {
        ad.Send(nullptr);
        pumpAudio();
        ae.Finish();
        while (ae.ReceivePacket(outPkt.get()) == S_OK)
            if (HRESULT e = mux.Write(as, outPkt.get()); FAILED(e))
                return e;
    }
    if (HRESULT e = mux.Finish(); FAILED(e))
        return e;
    return sink.Close();
}

struct MuxCase {
    const char* name;
    std::function<Job()> job;
    std::map<std::string, std::string> expect; // ffprobe keys and values
    double duration;                           // seconds, within one frame
};

class EncodeMuxTest : public testing::TestWithParam<MuxCase> {};

TEST_P(EncodeMuxTest, WritesWhatPlayersRead) {
    const auto& c = GetParam();
    std::string out = OutputPath(std::string(c.name) + ".out");
    HRESULT hr = Transcode(c.job(), out);
    ASSERT_EQ(hr, S_OK) << core::DescribeHResult(hr);
    auto p = Probe(out);
    for (const auto& [key, value] : c.expect)
        EXPECT_EQ(p[key], value) << c.name << ": " << key;
    if (c.duration > 0) {
        // The picture stream's length where the container tells it (AAC in AVI carries its
        // encoder delay), else the file's.
        double d = std::atof(p["video.duration"].c_str());
        if (d <= 0)
            d = std::atof(p["format.duration"].c_str());
        EXPECT_NEAR(d, c.duration, 0.041) << c.name;
    }
}

Job Make(std::optional<VideoEncoderSettings> v, std::optional<AudioEncoderSettings> a, std::string format,
         int sw = 0, int sh = 0, std::string source = "h264aac.mp4") {
    Job j;
    j.video = std::move(v);
    j.audio = std::move(a);
    j.format = std::move(format);
    j.scaleWidth = sw;
    j.scaleHeight = sh;
    j.source = std::move(source);
    return j;
}

const std::string kMp4Name = "mov,mp4,m4a,3gp,3g2,mj2";

INSTANTIATE_TEST_SUITE_P(
    Presets, EncodeMuxTest,
    testing::Values(
        MuxCase{"avc_mp4",
                [] { return Make(AvcPreset(2, 700'000), AacPreset(18), "mp4"); },
                {{"format.format_name", kMp4Name},
                 {"format.tags.major_brand", "isom"},
                 {"video.codec_name", "h264"},
                 {"video.profile", "High"},
                 {"video.width", "320"},
                 {"video.height", "240"},
                 {"video.r_frame_rate", "25/1"},
                 {"audio.codec_name", "aac"},
                 {"audio.sample_rate", "44100"},
                 {"audio.channels", "2"}},
                2.0},
        MuxCase{"ipod",
                [] { return Make(AvcPreset(15, 600'000), AacPreset(18), "ipod"); },
                {{"format.tags.major_brand", "M4V "},
                 {"video.profile", "Constrained Baseline"},
                 {"video.level", "30"}},
                2.0},
        MuxCase{"handheld_psp",
                [] { return Make(AvcPreset(10, 700'000), AacPreset(18), "psp"); },
                {{"format.tags.major_brand", "MSNV"}, {"video.profile", "Main"}, {"video.level", "30"}},
                2.0},
        MuxCase{"console",
                [] { return Make(AvcPreset(5, 2'000'000), AacPreset(19), "mp4"); },
                {{"video.profile", "High"}, {"video.level", "41"}},
                2.0},
        MuxCase{"flv",
                [] { return Make(AvcPreset(2, 400'000), AacPreset(14), "flv"); },
                {{"format.format_name", "flv"}, {"video.codec_name", "h264"}, {"audio.codec_name", "aac"}},
                0},
        MuxCase{"mov",
                [] { return Make(AvcPreset(2, 700'000), AacPreset(18), "mov"); },
                {{"format.tags.major_brand", "qt  "}},
                2.0},
        MuxCase{"h263_3gp",
                [] { return Make(Mpeg4Part2Preset(33, 256'000), AacPreset(10), "3gp", 176, 144); },
                {{"format.tags.major_brand", "3gp4"}, {"video.codec_name", "h263"}, {"video.width", "176"}},
                2.0},
        MuxCase{"h263_fallback",
                [] { return Make(Mpeg4Part2Preset(33, 300'000), AacPreset(10), "3gp"); },
                {{"video.codec_name", "mpeg4"}, {"video.width", "320"}},
                2.0},
        MuxCase{"dvd",
                [] {
                    return Make(Mpeg2VideoPreset(4, 8000, {25, 1}), Mp2Preset(9), "dvd", 720, 576);
                },
                {{"format.format_name", "mpeg"},
                 {"video.codec_name", "mpeg2video"},
                 {"video.profile", "Main"},
                 {"video.width", "720"},
                 {"video.display_aspect_ratio", "4:3"},
                 {"audio.codec_name", "mp2"}},
                0},
        MuxCase{"mpeg2_hl",
                [] {
                    return Make(Mpeg2VideoPreset(27, 20000, {25, 1}), Mp2Preset(9), "vob", 1920, 1080);
                },
                {{"video.codec_name", "mpeg2video"}, {"video.level", "4"}, {"video.height", "1080"}},
                0},
        MuxCase{
            "divx_avi",
            [] { return Make(DivxPreset(), AacPreset(18), "avi"); },
            {{"format.format_name", "avi"}, {"video.codec_tag_string", "DX50"}, {"audio.codec_name", "aac"}},
            2.0},
        MuxCase{"dv_pal",
                [] { return Make(DvPreset(false), std::nullopt, "avi"); },
                {{"video.codec_name", "dvvideo"},
                 {"video.width", "720"},
                 {"video.height", "576"},
                 {"video.r_frame_rate", "25/1"}},
                2.0},
        MuxCase{"dv_ntsc",
                [] { return Make(DvPreset(true), std::nullopt, "avi"); },
                {{"video.height", "480"}, {"video.pix_fmt", "yuv411p"}, {"video.r_frame_rate", "30000/1001"}},
                2.0},
        MuxCase{"wmv",
                [] { return Make(Wmv2Preset(640, 480), Wmav2Preset(), "asf"); },
                {{"format.format_name", "asf"},
                 {"video.codec_name", "wmv2"},
                 {"video.width", "640"},
                 {"audio.codec_name", "wmav2"},
                 {"audio.sample_rate", "44100"}},
                0},
        MuxCase{"mp2_downmix",
                [] { return Make(std::nullopt, Mp2Preset(9), "mp2", 0, 0, "surround.mp4"); },
                {{"audio.codec_name", "mp2"}, {"audio.channels", "2"}, {"audio.sample_rate", "48000"}},
                0}),
    [](const testing::TestParamInfo<MuxCase>& i) { return std::string(i.param.name); });

TEST(VideoEncoder, RefusesOddSizesAndUnknownCodecs) {
    VideoEncoder e;
    EXPECT_EQ(e.Open(AvcPreset(2, 500'000), 321, 240, {25, 1}), kErrTypeNotAccepted);
    VideoEncoder h263;
    VideoEncoderSettings s = Mpeg4Part2Preset(33, 200'000);
    s.fallbackCodec.clear();
    EXPECT_EQ(h263.Open(s, 320, 240, {25, 1}), kErrTypeNotAccepted);
    VideoEncoder unknown;
    VideoEncoderSettings u;
    u.codec = "no-such-codec";
    EXPECT_EQ(unknown.Open(u, 320, 240, {25, 1}), kErrUnsupportedStream);
}

TEST(AudioEncoder, MovesToARateTheCodecTakes) {
    AudioEncoder e;
    ASSERT_EQ(e.Open(Mp2Preset(9), 96000, 6), S_OK);
    EXPECT_EQ(e.Context()->sample_rate, 48000);
    EXPECT_EQ(e.Context()->ch_layout.nb_channels, 2);
}

TEST(Muxer, WriteFailureIsReported) {
    struct FullDisk : ByteSink {
        HRESULT WriteAt(std::int64_t, const std::uint8_t*, std::size_t) override { return STG_E_MEDIUMFULL; }
    } sink;
    AudioEncoder e;
    ASSERT_EQ(e.Open(AacPreset(18), 44100, 2), S_OK);
    Muxer m;
    ASSERT_EQ(m.Open("mp4", &sink), S_OK);
    ASSERT_GE(m.AddStream(e.Parameters().get()), 0);
    HRESULT hr = m.Start();
    if (SUCCEEDED(hr))
        hr = m.Finish();
    EXPECT_EQ(hr, STG_E_MEDIUMFULL);
}

TEST(MuxerFormats, ByMultiplexerValues) {
    EXPECT_EQ(ProgramStreamFormat(7), "dvd");
    EXPECT_EQ(ProgramStreamFormat(2), "vob");
    EXPECT_EQ(Mp4FamilyFormat(0, 0), "mp4");
    EXPECT_EQ(Mp4FamilyFormat(0, 2), "psp");
    EXPECT_EQ(Mp4FamilyFormat(0, 3), "ipod");
    EXPECT_EQ(Mp4FamilyFormat(0, 4), "mov");
    EXPECT_EQ(Mp4FamilyFormat(0, 5), "flv");
    EXPECT_EQ(Mp4FamilyFormat(2, 0), "3gp");
}

} // namespace
