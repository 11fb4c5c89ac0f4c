// Demultiplexer families, hardening against playlists, truncation, and decoding.
#include "Decoder.h"
#include "Demuxer.h"
#include "EngineError.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace codecs;
using codecs::test::Fixture;

namespace {

struct FamilyCase {
    const char* fixture;
    DemuxFamily family;
    bool accepted;
};

class DemuxFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(DemuxFamilyTest, AcceptsOnlyItsOwnFamily) {
    const auto& c = GetParam();
    FileByteSource src;
    ASSERT_EQ(src.Open(Fixture(c.fixture)), S_OK);
    Demuxer d;
    HRESULT hr = d.Open(&src, c.family);
    if (c.accepted) {
        EXPECT_EQ(hr, S_OK) << core::DescribeHResult(hr);
        EXPECT_GE(d.StreamCount(), 2);
    } else {
        EXPECT_EQ(hr, kErrUnsupportedStream) << core::DescribeHResult(hr);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DemuxFamilyTest,
                         testing::Values(FamilyCase{"h264aac.mp4", DemuxFamily::Mp4, true},
                                         FamilyCase{"h264aac.mp4", DemuxFamily::ProgramStream, false},
                                         FamilyCase{"mpeg2.mpg", DemuxFamily::ProgramStream, true},
                                         FamilyCase{"mpeg2.mpg", DemuxFamily::Mp4, false},
                                         FamilyCase{"mpeg2.ts", DemuxFamily::ProgramStream, true},
                                         FamilyCase{"mpeg4.avi", DemuxFamily::ProgramStream, false},
                                         FamilyCase{"mpeg4.avi", DemuxFamily::Mp4, false}));

// Reads every packet; returns the last result.
HRESULT Drain(Demuxer& d, int* packets = nullptr) {
    PacketPtr pkt = MakePacket();
    HRESULT hr;
    int n = 0;
    while ((hr = d.ReadPacket(pkt.get())) == S_OK)
        ++n;
    if (packets)
        *packets = n;
    return hr;
}

TEST(Demuxer, PlaylistsCannotOpenOtherFiles) {
    for (const char* name : {"playlist.m3u8.mp4", "concat.mp4"}) {
        FileByteSource src;
        ASSERT_EQ(src.Open(Fixture(name)), S_OK);
        Demuxer d;
        HRESULT hr = d.Open(&src, DemuxFamily::Any);
        if (SUCCEEDED(hr)) {
            int packets = 0;
            Drain(d, &packets);
            EXPECT_EQ(packets, 0) << name << " reached the file it names";
        }
    }
}

TEST(Demuxer, TruncatedMp4IsAnError) {
    FileByteSource src;
    ASSERT_EQ(src.Open(Fixture("truncated.mp4")), S_OK);
    Demuxer d;
    ASSERT_EQ(d.Open(&src, DemuxFamily::Mp4), S_OK);
    EXPECT_EQ(Drain(d), kErrInvalidFileFormat);
}

TEST(Demuxer, CompleteMp4EndsRegularly) {
    FileByteSource src;
    ASSERT_EQ(src.Open(Fixture("h264aac.mp4")), S_OK);
    Demuxer d;
    ASSERT_EQ(d.Open(&src, DemuxFamily::Mp4), S_OK);
    EXPECT_NEAR(double(d.Duration()) / 1e7, 2.0, 0.05);
    EXPECT_EQ(Drain(d), S_FALSE);
}

struct DecodeCase {
    const char* fixture;
    DemuxFamily family;
    AVCodecID video;
    AVCodecID audio;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesEveryPictureAndAllSound) {
    const auto& c = GetParam();
    FileByteSource src;
    ASSERT_EQ(src.Open(Fixture(c.fixture)), S_OK);
    Demuxer d;
    ASSERT_EQ(d.Open(&src, c.family), S_OK);
    int vi = d.BestStream(AVMEDIA_TYPE_VIDEO), ai = d.BestStream(AVMEDIA_TYPE_AUDIO);
    ASSERT_GE(vi, 0);
    ASSERT_GE(ai, 0);
    EXPECT_EQ(d.Stream(vi)->codecpar->codec_id, c.video);
    EXPECT_EQ(d.Stream(ai)->codecpar->codec_id, c.audio);
    Decoder vd, ad;
    ASSERT_EQ(vd.Open(d.Stream(vi)->codecpar, d.Stream(vi)->time_base), S_OK);
    ASSERT_EQ(ad.Open(d.Stream(ai)->codecpar, d.Stream(ai)->time_base), S_OK);
    PacketPtr pkt = MakePacket();
    FramePtr f = MakeFrame();
    int pictures = 0;
    std::int64_t samples = 0;
    REFERENCE_TIME lastPts = -1;
    bool ordered = true;
    auto take = [&](Decoder& dec, bool video) {
        while (dec.Receive(f.get()) == S_OK) {
            if (video) {
                ++pictures;
                ordered = ordered && f->pts > lastPts;
                lastPts = f->pts;
            } else {
                samples += f->nb_samples;
            }
            av_frame_unref(f.get());
        }
    };
    while (d.ReadPacket(pkt.get()) == S_OK) {
        if (pkt->stream_index == vi) {
            ASSERT_TRUE(SUCCEEDED(vd.Send(pkt.get())));
            take(vd, true);
        } else if (pkt->stream_index == ai) {
            ASSERT_TRUE(SUCCEEDED(ad.Send(pkt.get())));
            take(ad, false);
        }
    }
    vd.Send(nullptr);
    ad.Send(nullptr);
    take(vd, true);
    take(ad, false);
    EXPECT_EQ(pictures, 50);
    EXPECT_TRUE(ordered);
    EXPECT_NEAR(double(samples) / 44100.0, 2.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeTest,
                         testing::Values(DecodeCase{"h264aac.mp4", DemuxFamily::Mp4, AV_CODEC_ID_H264,
                                                    AV_CODEC_ID_AAC},
                                         DecodeCase{"mpeg2.mpg", DemuxFamily::ProgramStream,
                                                    AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MP2}));

} // namespace
