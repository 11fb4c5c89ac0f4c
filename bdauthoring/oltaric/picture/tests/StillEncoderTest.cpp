// The still encoder: bitstream cases (black picture, TV systems, aspect, time code, PES length,
// the VBV limit) and pictures of every kind, each checked by decoding with FFmpeg (ffprobe's
// stream fields, ffmpeg -xerror, luma PSNR against the source fitted by FFmpeg's filters).
#include "StatusCodes.h"
#include "StillEncoder.h"

#include "PictureSupport.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <set>

using namespace oltaric;

namespace {

std::string Black() {
    return muxtest::Fixture("still-black-1920x1080.bmp",
                            "ffmpeg -v error -y -f lavfi -i color=c=black:s=1920x1080 -frames:v 1 -pix_fmt bgr24 -f image2 {out}");
}
std::string Noise() {
    return muxtest::Fixture("still-noise-1920x1080.bmp",
                            "ffmpeg -v error -y -f lavfi -i color=c=gray:s=1920x1080,noise=alls=100:allf=u -frames:v 1 "
                            "-pix_fmt bgr24 -f image2 {out}");
}

struct Encoded {
    int result = 0;
    std::vector<std::uint8_t> pes;
    std::set<std::uintptr_t> statuses;
    int quantiser = 0;
};

Encoded Encode(const std::string& picture, std::uint32_t dts, int tv, int aspect, std::uint32_t frames) {
    msg::MessageQueue queue;
    CStillEncoder encoder;
    encoder.m_hNotifyWnd = msg::HandleToDword(queue.Handle());
    Encoded e;
    e.result = encoder.Encode(picture, dts, tv, aspect, frames, e.pes);
    e.quantiser = encoder.QuantiserScaleCode();
    while (auto m = queue.Queue().TryGet())
        if (m->message == WM_BD_STATUS)
            e.statuses.insert(m->wParam);
    return e;
}

// The elementary stream (the PES payload) in a file of the test's folder.
std::string WriteEs(const testutil::TempDir& dir, const Encoded& e, const std::string& name = "es.m2v") {
    std::string path = dir / name;
    testutil::WriteFile(path, std::string(e.pes.begin() + CStillEncoder::kPesHeaderBytes, e.pes.end()));
    return path;
}

std::string Probe(const std::string& es) {
    return testutil::Run("ffprobe -v error -f mpegvideo -show_entries "
                         "stream=codec_name,profile,level,width,height,display_aspect_ratio,r_frame_rate "
                         "-of default=nw=1 '" + es + "'").text;
}

bool DecodesCleanly(const std::string& es) {
    return testutil::Run("ffmpeg -v error -xerror -f mpegvideo -i '" + es + "' -f null - 2>&1").text.empty();
}

std::uint64_t TimeStamp(const std::vector<std::uint8_t>& p, std::size_t at) {
    return (std::uint64_t(p[at] >> 1) & 7) << 30 | std::uint64_t(p[at + 1]) << 22 | std::uint64_t(p[at + 2] >> 1) << 15 |
           std::uint64_t(p[at + 3]) << 7 | std::uint64_t(p[at + 4] >> 1);
}

TEST(StillEncoder, BlackPictureCodesOnlyDcDifferencesAndEndOfBlock) {
    testutil::TempDir dir;
    Encoded e = Encode(Black(), 90000, 3, 3, 0);
    ASSERT_EQ(e.result, 4);
    // every slice: quantiser_scale_code 1, extra bit 0, address increment 1, intra, then the first
    // luminance DC size 7 ("111110") with -112 ("0001111"), end of block ("10"), then the next
    // luminance block with difference 0 ("100", "10")
    const std::string expected = "00001" "0" "1" "1" "111110" "0001111" "10" "100" "10";
    int slices = 0;
    for (std::size_t i = 0; i + 8 < e.pes.size(); ++i) {
        if (e.pes[i] || e.pes[i + 1] || e.pes[i + 2] != 1 || e.pes[i + 3] < 1 || e.pes[i + 3] > 0xAF)
            continue;
        ++slices;
        std::string bits;
        for (int b = 0; b < 4; ++b)
            for (int k = 7; k >= 0; --k)
                bits += char('0' + ((e.pes[i + 4 + std::size_t(b)] >> k) & 1));
        EXPECT_EQ(bits.substr(0, expected.size()), expected) << "slice " << int(e.pes[i + 3]);
    }
    EXPECT_EQ(slices, 68);
    std::string es = WriteEs(dir, e);
    EXPECT_TRUE(DecodesCleanly(es));
    std::string yuv = testutil::Run("ffmpeg -v error -f mpegvideo -i '" + es + "' -f rawvideo -pix_fmt yuv420p -").text;
    ASSERT_EQ(yuv.size(), 1920u * 1080u * 3 / 2);
    EXPECT_EQ(yuv.substr(0, 1920u * 1080u).find_first_not_of('\x10'), std::string::npos);
    EXPECT_EQ(yuv.substr(1920u * 1080u).find_first_not_of('\x80'), std::string::npos);
    // a small picture: the PES packet length is its size less 6
    EXPECT_EQ(std::size_t(e.pes[4]) << 8 | e.pes[5], e.pes.size() - 6);
    EXPECT_TRUE(e.statuses.count(3003));
    EXPECT_TRUE(e.statuses.count(3205));
}

struct TvCase {
    int tv;
    int aspect;
    std::uint32_t frames;
    const char* rate;
    const char* display;
    std::uint32_t ptsMinusDts;
    std::uint8_t timeCode[4];
};

class TvSystem : public ::testing::TestWithParam<TvCase> {};

TEST_P(TvSystem, HeadersFollowTheTitleOptions) {
    const TvCase& c = GetParam();
    testutil::TempDir dir;
    Encoded e = Encode(Black(), 1044960, c.tv, c.aspect, c.frames);
    ASSERT_EQ(e.result, 4);
    std::string probe = Probe(WriteEs(dir, e));
    EXPECT_NE(probe.find("codec_name=mpeg2video"), std::string::npos) << probe;
    EXPECT_NE(probe.find("profile=Main"), std::string::npos) << probe;
    EXPECT_NE(probe.find("level=4"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=1920\nheight=1080"), std::string::npos) << probe;
    EXPECT_NE(probe.find(std::string("r_frame_rate=") + c.rate), std::string::npos) << probe;
    EXPECT_NE(probe.find(std::string("display_aspect_ratio=") + c.display), std::string::npos) << probe;
    EXPECT_EQ(e.pes[9] >> 4, 3);  // PTS prefix
    EXPECT_EQ(e.pes[14] >> 4, 1); // DTS prefix
    EXPECT_EQ(TimeStamp(e.pes, 14), 1044960u);
    EXPECT_EQ(TimeStamp(e.pes, 9), 1044960u + c.ptsMinusDts);
    ASSERT_EQ(e.pes[41 + 3], 0xB8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e.pes[45 + std::size_t(i)], c.timeCode[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Options, TvSystem,
    ::testing::Values(
        // 25 Hz, no drop-frame flag, 16:9; 1,500 frames = 00:01:00 picture 0
        TvCase{3, 3, 1500, "25/1", "16:9", 3600, {0x00, 0x18, 0x00, 0x00}},
        // 29.97 Hz, drop-frame flag, 4:3 by the clip code; 1,830 frames = 00:01:01 picture 0
        TvCase{4, 2, 1830, "30000/1001", "4:3", 3003, {0x80, 0x18, 0x20, 0x00}},
        // the job record's 4 is 4:3 too; 31 frames = 00:00:01 picture 1
        TvCase{4, 4, 31, "30000/1001", "4:3", 3003, {0x80, 0x08, 0x20, 0x80}}));

TEST(StillEncoder, DetailedPictureStaysWithinTheVbvBufferAndLeavesThePesLengthOpen) {
    testutil::TempDir dir;
    Encoded e = Encode(Noise(), 90000, 3, 3, 0);
    ASSERT_EQ(e.result, 4);
    std::size_t es = e.pes.size() - CStillEncoder::kPesHeaderBytes;
    EXPECT_LE(es, CStillEncoder::kVbvBytes);
    EXPECT_GT(es, 65535u);
    EXPECT_GT(e.quantiser, 1); // the finest quantiser did not fit
    EXPECT_EQ(e.pes[4], 0);
    EXPECT_EQ(e.pes[5], 0);
    EXPECT_TRUE(DecodesCleanly(WriteEs(dir, e)));
}

TEST(StillEncoder, PictureThatCannotBeLoadedIsNotCoded) {
    testutil::TempDir dir;
    testutil::WriteFile(dir / "cut.jpg", testutil::ReadFile(picturetest::ColourJpeg()).substr(0, 5000));
    Encoded cut = Encode(dir / "cut.jpg", 90000, 3, 3, 0);
    EXPECT_EQ(cut.result, -1);
    EXPECT_TRUE(cut.pes.empty());
    EXPECT_TRUE(cut.statuses.count(3905));
    EXPECT_TRUE(cut.statuses.count(3915));
    Encoded missing = Encode(dir / "missing.bmp", 90000, 3, 3, 0);
    EXPECT_EQ(missing.result, -1);
    EXPECT_TRUE(missing.statuses.count(3907));
}

TEST(StillEncoder, EncodeStillWritesRawM2vWhole) {
    testutil::TempDir dir;
    CStillEncoder encoder;
    ASSERT_EQ(encoder.EncodeStill(picturetest::Bmp54(), 90000, 3, 3, 0, dir.Path()), 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "RAW.M2V.part"));
    std::string raw = testutil::ReadFile(dir / "RAW.M2V");
    Encoded e = Encode(picturetest::Bmp54(), 90000, 3, 3, 0);
    EXPECT_EQ(raw, std::string(e.pes.begin(), e.pes.end()));
    // a folder that cannot be written: nothing is coded into it and 0 is returned
    EXPECT_EQ(encoder.EncodeStill(picturetest::Bmp54(), 90000, 3, 3, 0, dir / "missing/folder"), 0);
}

struct PsnrCase {
    const char* name;
    std::string (*file)();
    int fittedW, fittedH;
    double minPsnr;
};

class Picture : public ::testing::TestWithParam<PsnrCase> {};

// Through the command-line driver, as the benchmark runs it.
TEST_P(Picture, DecodesCloseToItsFittedSource) {
    const PsnrCase& c = GetParam();
    testutil::TempDir dir;
    std::string es = dir / "out.m2v";
    auto run = testutil::Run(testutil::BinDir() + "/oltaric-still '" + c.file() + "' '" + es + "' --tv 3 --aspect 3 2>&1");
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_FALSE(std::filesystem::exists(es + ".part"));
    EXPECT_TRUE(DecodesCleanly(es));
    EXPECT_NE(Probe(es).find("width=1920\nheight=1080"), std::string::npos);
    double psnr = picturetest::LumaPsnr(es, "-f mpegvideo", c.file(), c.fittedW, c.fittedH);
    EXPECT_GE(psnr, c.minPsnr);
}

INSTANTIATE_TEST_SUITE_P(Files, Picture,
                         ::testing::Values(PsnrCase{"ColourJpeg", picturetest::ColourJpeg, 1920, 1080, 36},
                                           PsnrCase{"GreyJpeg", picturetest::GreyJpeg, 1280, 720, 36},
                                           PsnrCase{"Bmp54", picturetest::Bmp54, 720, 576, 36},
                                           PsnrCase{"BmpV5Shrunk", picturetest::BmpV5, 1440, 1080, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StillTool, RefusesAPictureWithItsStatus) {
    testutil::TempDir dir;
    testutil::WriteFile(dir / "text.jpg", "hello\n");
    auto run = testutil::Run(testutil::BinDir() + "/oltaric-still '" + dir / "text.jpg" + "' '" + dir / "o.m2v" + "' 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.text.find("status 3905"), std::string::npos) << run.text;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.m2v"));
    EXPECT_EQ(testutil::Run(testutil::BinDir() + "/oltaric-still a b --tv 5 2>&1").status, 2);
}

TEST(StillTool, TheAuthoringToolsStillCommandWritesTheSameStream) {
    testutil::TempDir dir;
    const std::string picture = picturetest::ColourJpeg();
    auto a = testutil::Run(testutil::BinDir() + "/oltaric-still '" + picture + "' '" + dir / "a.m2v" + "' --tv 4 2>&1");
    auto b = testutil::Run(testutil::BinDir() + "/oltaric-author --still '" + picture + "' '" + dir / "b.m2v" +
                           "' --tv 4 2>&1");
    ASSERT_EQ(a.status, 0) << a.text;
    ASSERT_EQ(b.status, 0) << b.text;
    EXPECT_EQ(testutil::Run("cmp '" + dir / "a.m2v" + "' '" + dir / "b.m2v" + "' 2>&1").status, 0);
    EXPECT_EQ(testutil::Run(testutil::BinDir() + "/oltaric-author --still a b --aspect 9 2>&1").status, 2);
}

} // namespace
