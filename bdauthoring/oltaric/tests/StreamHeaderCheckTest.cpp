// Range checks of the video headers a user's elementary stream carries: sequence parameter sets
// written field by field with one value out of its range (each named), a real x264 stream that
// passes, the check refusing such a stream in source verification with the field on its log
// line, and the AVC picture source failing instead of cutting pictures from it. MPEG-2 sequence
// headers likewise.
#include "SourceVerifier.h"

#include "LogFile.h"
#include "MuxTestSupport.h"
#include "bits/BitWriter.h"
#include "mux/AvcPictureSource.h"
#include "mux/AvcSyntax.h"
#include "mux/VideoHeaderCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace oltaric;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Ue(bits::BitWriter& w, std::uint64_t v) {
    // v + 1 in binary, after as many zeros as it has bits less one.
    const std::uint64_t code = v + 1;
    unsigned bitsCount = 0;
    while ((code >> bitsCount) != 0)
        ++bitsCount;
    w.PutZeros(bitsCount - 1);
    w.PutBits(code, bitsCount);
}

void Se(bits::BitWriter& w, std::int64_t v) { Ue(w, v > 0 ? std::uint64_t(2 * v - 1) : std::uint64_t(-2 * v)); }

// The fields of a baseline-profile SPS (and its VUI bitstream restriction), each settable.
struct SpsFields {
    std::uint64_t level = 40, spsId = 0, log2FrameNum = 0, pocType = 0, log2PocLsb = 2;
    std::uint64_t refFrames = 1, widthMbs = 19, heightUnits = 14;
    bool frameMbsOnly = true, crop = false;
    std::uint64_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    std::uint64_t refCycle = 0;
    bool vui = false;
    std::uint64_t reorder = 0, decBuffering = 1;
    bool timing = false;
    std::uint32_t unitsInTick = 1, timeScale = 50;
};

// A NAL unit (header byte first) without emulation prevention: the values used here hold no
// 00 00 0x runs.
Bytes Sps(const SpsFields& f) {
    bits::BitWriter w;
    w.U8(0x67);
    w.U8(66); // baseline
    w.U8(0);
    w.U8(std::uint8_t(f.level));
    Ue(w, f.spsId);
    Ue(w, f.log2FrameNum);
    Ue(w, f.pocType);
    if (f.pocType == 0) {
        Ue(w, f.log2PocLsb);
    } else if (f.pocType == 1) {
        w.PutFlag(false);
        Se(w, 0);
        Se(w, 0);
        Ue(w, f.refCycle);
        for (std::uint64_t i = 0; i < f.refCycle && i < 4; ++i)
            Se(w, 1);
    }
    Ue(w, f.refFrames);
    w.PutFlag(false); // gaps_in_frame_num_value_allowed_flag
    Ue(w, f.widthMbs);
    Ue(w, f.heightUnits);
    w.PutFlag(f.frameMbsOnly);
    if (!f.frameMbsOnly)
        w.PutFlag(false);
    w.PutFlag(true); // direct_8x8_inference_flag
    w.PutFlag(f.crop);
    if (f.crop) {
        Ue(w, f.cropLeft);
        Ue(w, f.cropRight);
        Ue(w, f.cropTop);
        Ue(w, f.cropBottom);
    }
    w.PutFlag(f.vui);
    if (f.vui) {
        w.PutFlag(false); // aspect_ratio_info_present_flag
        w.PutFlag(false); // overscan_info_present_flag
        w.PutFlag(false); // video_signal_type_present_flag
        w.PutFlag(false); // chroma_loc_info_present_flag
        w.PutFlag(f.timing);
        if (f.timing) {
            w.U32(f.unitsInTick);
            w.U32(f.timeScale);
            w.PutFlag(true);
        }
        w.PutFlag(false); // nal_hrd
        w.PutFlag(false); // vcl_hrd
        w.PutFlag(false); // pic_struct_present_flag
        w.PutFlag(true);  // bitstream_restriction_flag
        w.PutFlag(true);
        Ue(w, 2);
        Ue(w, 1);
        Ue(w, 16);
        Ue(w, 16);
        Ue(w, f.reorder);
        Ue(w, f.decBuffering);
    }
    w.PutBit(1); // rbsp_stop_one_bit
    while (w.BitPosition() % 8)
        w.PutBit(0);
    w.U8(0x80); // room for the reader's look-ahead
    return w.Take();
}

TEST(AvcHeaderRanges, EachFieldOutOfRangeIsNamed) {
    const std::uint64_t huge = 0xFFFFFFFEull; // the largest ue(v) code of 32 bits
    const struct {
        const char* field; // null: parses
        std::function<void(SpsFields&)> set;
    } cases[] = {
        {nullptr, [](SpsFields&) {}},
        {nullptr, [](SpsFields& f) { f.log2FrameNum = 12, f.log2PocLsb = 12, f.refFrames = 16; }},
        {nullptr, [](SpsFields& f) { f.level = 51, f.widthMbs = 119, f.heightUnits = 67; }}, // 1920x1088
        {nullptr, [](SpsFields& f) { f.crop = true, f.cropBottom = 4; }},
        {nullptr, [](SpsFields& f) { f.vui = true, f.timing = true, f.reorder = 2, f.decBuffering = 4; }},
        {"seq_parameter_set_id", [](SpsFields& f) { f.spsId = 32; }},
        {"log2_max_frame_num_minus4", [](SpsFields& f) { f.log2FrameNum = 13; }},
        {"log2_max_frame_num_minus4", [huge](SpsFields& f) { f.log2FrameNum = huge; }},
        {"pic_order_cnt_type", [](SpsFields& f) { f.pocType = 3; }},
        {"log2_max_pic_order_cnt_lsb_minus4", [](SpsFields& f) { f.log2PocLsb = 13; }},
        {"log2_max_pic_order_cnt_lsb_minus4", [huge](SpsFields& f) { f.log2PocLsb = huge; }},
        {"num_ref_frames_in_pic_order_cnt_cycle", [](SpsFields& f) { f.pocType = 1, f.refCycle = 256; }},
        {"max_num_ref_frames", [](SpsFields& f) { f.refFrames = 17; }},
        {"pic_width_in_mbs_minus1", [huge](SpsFields& f) { f.widthMbs = huge; }},
        {"pic_height_in_map_units_minus1", [huge](SpsFields& f) { f.heightUnits = huge; }},
        // level 3.0 allows 1620 macroblocks a frame: 1920x1088 is past it
        {"pic_width_in_mbs_minus1", [](SpsFields& f) { f.level = 30, f.widthMbs = 119, f.heightUnits = 67; }},
        {"pic_height_in_map_units_minus1",
         [](SpsFields& f) { f.level = 51, f.frameMbsOnly = false, f.widthMbs = 10, f.heightUnits = 300; }},
        {"frame_crop_left_offset", [](SpsFields& f) { f.crop = true, f.cropLeft = 160; }},
        {"frame_crop_right_offset", [](SpsFields& f) { f.crop = true, f.cropLeft = 100, f.cropRight = 60; }},
        {"frame_crop_bottom_offset", [huge](SpsFields& f) { f.crop = true, f.cropBottom = huge; }},
        {"num_units_in_tick", [](SpsFields& f) { f.vui = true, f.timing = true, f.unitsInTick = 0; }},
        {"time_scale", [](SpsFields& f) { f.vui = true, f.timing = true, f.timeScale = 0; }},
        {"max_num_reorder_frames", [](SpsFields& f) { f.vui = true, f.reorder = 3, f.decBuffering = 2; }},
        {"max_dec_frame_buffering", [](SpsFields& f) { f.vui = true, f.decBuffering = 17; }},
    };
    for (const auto& c : cases) {
        SpsFields f;
        c.set(f);
        const Bytes nal = Sps(f);
        const AvcSps s = ParseAvcSpsNal(nal);
        const std::string what = c.field ? c.field : "valid";
        if (!c.field) {
            EXPECT_TRUE(s.ok) << what << " " << (s.badField ? s.badField : "");
            EXPECT_EQ(s.badField, nullptr) << what;
            EXPECT_GT(s.width, 0);
            EXPECT_GT(s.height, 0);
        } else {
            EXPECT_FALSE(s.ok) << what;
            ASSERT_NE(s.badField, nullptr) << what;
            EXPECT_STREQ(s.badField, c.field);
        }
    }
}

TEST(AvcHeaderRanges, SliceAndPictureParameterSetFields) {
    const Bytes spsNal = Sps(SpsFields{});
    const AvcSps sps = ParseAvcSpsNal(spsNal);
    ASSERT_TRUE(sps.ok);
    auto slice = [](std::uint64_t firstMb, std::uint64_t type, std::uint64_t pps) {
        bits::BitWriter w;
        w.U8(0x65); // IDR
        Ue(w, firstMb);
        Ue(w, type);
        Ue(w, pps);
        w.PutBits(0, 4); // frame_num
        Ue(w, 0);        // idr_pic_id
        w.PutBits(0, 6); // pic_order_cnt_lsb
        w.PutBit(1);
        while (w.BitPosition() % 8)
            w.PutBit(0);
        w.U8(0x80);
        return w.Take();
    };
    EXPECT_TRUE(ParseAvcSliceHeader(slice(0, 7, 0), sps, false).ok);
    EXPECT_STREQ(ParseAvcSliceHeader(slice(20 * 15, 7, 0), sps, false).badField, "first_mb_in_slice");
    EXPECT_STREQ(ParseAvcSliceHeader(slice(0, 10, 0), sps, false).badField, "slice_type");
    EXPECT_STREQ(ParseAvcSliceHeader(slice(0, 7, 256), sps, false).badField, "pic_parameter_set_id");
    auto pps = [](std::uint64_t ppsId, std::uint64_t spsId) {
        bits::BitWriter w;
        w.U8(0x68);
        Ue(w, ppsId);
        Ue(w, spsId);
        w.PutBits(0, 2);
        w.PutBit(1);
        while (w.BitPosition() % 8)
            w.PutBit(0);
        w.U8(0x80);
        return w.Take();
    };
    EXPECT_TRUE(ParseAvcPpsNal(pps(255, 31)).ok);
    EXPECT_STREQ(ParseAvcPpsNal(pps(256, 0)).badField, "pic_parameter_set_id");
    EXPECT_STREQ(ParseAvcPpsNal(pps(0, 32)).badField, "seq_parameter_set_id");
}

Bytes ReadBytes(const std::string& path) {
    const std::string s = testutil::ReadFile(path);
    return Bytes(s.begin(), s.end());
}

std::string X264Stream() {
    return muxtest::Fixture("avc-range-check.264", "ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=25 -t 0.4 "
                                                   "-c:v libx264 -bf 2 -f h264 {out}");
}

// The x264 stream with its SPS replaced by `sps`.
Bytes WithSps(const Bytes& stream, const Bytes& sps) {
    const std::uint8_t code[] = {0, 0, 0, 1, 0x67};
    auto at = std::search(stream.begin(), stream.end(), std::begin(code), std::end(code));
    EXPECT_NE(at, stream.end());
    auto next = std::search(at + 4, stream.end(), std::begin(code), std::begin(code) + 3);
    Bytes out(stream.begin(), at + 4);
    out.insert(out.end(), sps.begin(), sps.end());
    out.insert(out.end(), next, stream.end());
    return out;
}

TEST(VideoHeaderCheck, RealStreamsPassAndDamagedHeadersAreNamed) {
    const Bytes avc = ReadBytes(X264Stream());
    EXPECT_EQ(FindBadVideoHeaderField(avc, VideoCoding::Avc), nullptr);
    SpsFields bad;
    bad.log2PocLsb = 0xFFFFFFFEull;
    EXPECT_STREQ(FindBadVideoHeaderField(WithSps(avc, Sps(bad)), VideoCoding::Avc), "log2_max_pic_order_cnt_lsb_minus4");

    const std::string m2v = muxtest::Fixture("mpeg2-range-check.m2v", "ffmpeg -v error -y -f lavfi -i "
                                                                      "testsrc2=size=320x240:rate=25 -t 0.2 -c:v mpeg2video -f mpeg2video {out}");
    Bytes mpeg2 = ReadBytes(m2v);
    EXPECT_EQ(FindBadVideoHeaderField(mpeg2, VideoCoding::Mpeg2), nullptr);
    const struct {
        std::size_t byte;
        std::uint8_t mask, value;
        const char* field;
    } cases[] = {
        {4, 0xFF, 0x00, nullptr},                // horizontal size high bits (patched with byte 5 below)
        {7, 0xF0, 0x00, "aspect_ratio_information"},
        {7, 0xF0, 0x50, "aspect_ratio_information"},
        {7, 0x0F, 0x00, "frame_rate_code"},
        {7, 0x0F, 0x09, "frame_rate_code"},
    };
    for (const auto& c : cases) {
        if (!c.field)
            continue;
        Bytes damaged = mpeg2;
        damaged[c.byte] = std::uint8_t((damaged[c.byte] & ~c.mask) | c.value);
        EXPECT_STREQ(FindBadVideoHeaderField(damaged, VideoCoding::Mpeg2), c.field) << int(c.byte) << " " << int(c.value);
    }
    Bytes noWidth = mpeg2;
    noWidth[4] = 0;
    noWidth[5] &= 0x0F;
    EXPECT_STREQ(FindBadVideoHeaderField(noWidth, VideoCoding::Mpeg2), "horizontal_size_value");
}

TEST(VideoHeaderCheck, VerificationRefusesTheStreamNamingTheField) {
    testutil::TempDir dir;
    SpsFields bad;
    bad.widthMbs = 0xFFFFFFFEull;
    testutil::WriteFile(dir / "video.264", [&] {
        const Bytes b = WithSps(ReadBytes(X264Stream()), Sps(bad));
        return std::string(b.begin(), b.end());
    }());
    auto job = muxtest::MakeJob(dir / "disc");
    muxtest::SetPath(job->Title[0].Video_File, dir / "video.264");
    const std::string logPath = std::string(job->BDFolder) + "/LogFile.txt";
    LogFile log;
    log.Open(logPath);
    CSourceVerifier v;
    v.m_pLog = &log;
    v.m_FreeSpaceOverride = 1u << 30;
    v.m_TimeOverride = 0;
    EXPECT_GE(v.Verify(*job), 1);
    log.Close();
    const std::string text = testutil::ReadFile(logPath);
    EXPECT_NE(text.find("Video stream " + (dir / "video.264")), std::string::npos) << text;
    EXPECT_NE(text.find("[ERROR] - The video header field pic_width_in_mbs_minus1 is out of range"), std::string::npos)
        << text;
}

TEST(VideoHeaderCheck, ThePictureSourceStopsAtADamagedParameterSet) {
    testutil::TempDir dir;
    const Bytes good = ReadBytes(X264Stream());
    SpsFields bad;
    bad.log2FrameNum = 0xFFFFFFFEull;
    const Bytes damaged = WithSps(good, Sps(bad));
    testutil::WriteFile(dir / "damaged.264", std::string(damaged.begin(), damaged.end()));
    AvcPictureSource source;
    ASSERT_TRUE(source.Open((dir / "damaged.264"), ClipProgramInfo{}));
    VideoPicture picture;
    int r = 0;
    for (int i = 0; i < 100 && (r = source.Next(picture)) == 1; ++i) {
    }
    EXPECT_EQ(r, -1);
    EXPECT_STREQ(source.DamagedField(), "log2_max_frame_num_minus4");
    // The undamaged stream is cut into its ten pictures.
    AvcPictureSource intact;
    ASSERT_TRUE(intact.Open(X264Stream(), ClipProgramInfo{}));
    int pictures = 0;
    while (intact.Next(picture) == 1)
        ++pictures;
    EXPECT_EQ(pictures, 10);
    EXPECT_EQ(intact.DamagedField(), nullptr);
}

} // namespace
