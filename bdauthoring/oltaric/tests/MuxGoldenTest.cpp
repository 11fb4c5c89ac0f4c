// The clips and clip information of fixed inputs must stay byte for byte what they were when the
// hashes below were taken: speed work on the packet writers and the input path may change how the
// bytes are made, never which bytes. The inputs are made once per run with single-threaded,
// bit-exact encoder settings; when a different encoder build gives different inputs (their own
// hashes differ from the recorded ones) the comparison is skipped, since it would prove nothing.
// Hashes come from md5sum, not from our code.
#include "AudioClipBuilder.h"
#include "AvcStreamBuilder.h"
#include "LogFile.h"
#include "Mpeg2StreamBuilder.h"
#include "Vc1StreamBuilder.h"

#include "MuxTestSupport.h"
#include "Vc1Generator.h"

#include <gtest/gtest.h>

using namespace oltaric;

namespace {

std::string Md5(const std::string& path) {
    auto out = testutil::Run("md5sum '" + path + "'");
    return out.status == 0 ? out.text.substr(0, 32) : "";
}

enum class Kind { Avc, Mpeg2, Vc1, AudioOnly };

struct GoldenCase {
    const char* name;
    Kind kind;
    std::string videoFixture, videoCommand, videoMd5;
    std::string audioFixture, audioCommand, audioMd5;
    std::string clipMd5, clpiMd5;
};

const std::string kX264 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v libx264 "
                          "-threads 1 -preset veryfast -profile:v high -level 4.1 -pix_fmt yuv420p -x264-params "
                          "\"aud=1:bluray-compat=1:keyint=12:bframes=3:force-cfr=1:nal-hrd=vbr:vbv-maxrate=40000:"
                          "vbv-bufsize=30000\" -f h264 {out}";
const std::string kMpeg2 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 2 -threads 1 -c:v mpeg2video "
                           "-flags +bitexact -b:v 20M -maxrate 38M -bufsize 9781248 -g 12 -bf 2 -flags +ildct+ilme -top 1 "
                           "-f mpeg2video {out}";
const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -flags +bitexact -c:a ac3 -b:a 192k "
                         "-f ac3 {out}";
const std::string kWav = "ffmpeg -v error -y -f lavfi -i sine=f=330:d=3:r=48000 -ac 2 -flags +bitexact -fflags +bitexact "
                         "-c:a pcm_s24le -f wav {out}";

int Build(const GoldenCase& c, const AuthoringJob& job, const std::string& folder) {
    LogFile log;
    log.Open(folder + "/LogFile.txt");
    auto info = std::make_unique<ClipProgramInfo>();
    int r = 0;
    if (c.kind == Kind::AudioOnly) {
        CAudioClipBuilder b;
        b.m_pLog = &log;
        r = b.Build(0, job, *info);
    } else {
        std::unique_ptr<CVideoStreamBuilder> b;
        if (c.kind == Kind::Avc)
            b = std::make_unique<CAvcStreamBuilder>();
        else if (c.kind == Kind::Mpeg2)
            b = std::make_unique<CMpeg2StreamBuilder>();
        else
            b = std::make_unique<CVc1StreamBuilder>();
        b->m_pLog = &log;
        r = b->Build(0, job, *info);
    }
    log.Close();
    return r;
}

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenClip : public ::testing::TestWithParam<GoldenCase> {};

} // namespace

TEST_P(GoldenClip, ClipAndClipInformationKeepTheirBytes) {
    const GoldenCase& c = GetParam();
    std::string video, audio;
    if (!c.videoFixture.empty()) {
        video = muxtest::Fixture(c.videoFixture, c.videoCommand);
        ASSERT_TRUE(std::filesystem::exists(video));
        if (!c.videoMd5.empty() && Md5(video) != c.videoMd5)
            GTEST_SKIP() << "this encoder build makes another " << c.videoFixture << " (" << Md5(video) << ")";
    }
    audio = muxtest::Fixture(c.audioFixture, c.audioCommand);
    ASSERT_TRUE(std::filesystem::exists(audio));
    if (Md5(audio) != c.audioMd5)
        GTEST_SKIP() << "this encoder build makes another " << c.audioFixture << " (" << Md5(audio) << ")";

    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    if (!video.empty())
        muxtest::SetPath(job->Title[0].Video_File, video);
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    job->Title[0].Option_TV_System = 4;
    job->Title[0].Option_Video_Format = 6;
    job->Title[0].Option_Video_Frame_Rate = 1;
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    ASSERT_EQ(Build(c, *job, dir.Path()), 0) << testutil::ReadFile(dir.Path() + "/LogFile.txt");
    EXPECT_EQ(Md5(muxtest::ClipOf(dir.Path())), c.clipMd5);
    EXPECT_EQ(Md5(muxtest::ClpiOf(dir.Path())), c.clpiMd5);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GoldenClip,
    ::testing::Values(
        GoldenCase{"AvcAc3", Kind::Avc, "golden-avc.264", kX264, "520b3bfdb63bf7245669d7e8f8d0e23c", "golden.ac3", kAc3,
                   "3ea82ac7b35a1127af292f8fcd338ddf", "e8a0f5386336faaa3a00f4f951fdcef5", "ab61760a2e13155eb305003601bf2624"},
        GoldenCase{"Mpeg2InterlacedWav", Kind::Mpeg2, "golden-mpeg2i.m2v", kMpeg2, "36801dc2d6823c5b00063b206d096733", "golden.wav",
                   kWav, "7c66577e8dc7f0817097be7d20a05947", "0fe0304ee45d29ac26e25c04a9d65823", "87754b476281e4e6e798e181c5430bb3"},
        GoldenCase{"Vc1Ac3", Kind::Vc1, "golden-vc1.vc1", Vc1GeneratorCommand(false, 24000, 1001, 48), "a931f9a2ad317399f4cd0f24529eef43",
                   "golden.ac3", kAc3, "3ea82ac7b35a1127af292f8fcd338ddf", "e4339e34c3ea8d3a26fce028f6d0e5fc", "4d698104e289bcf21a4e5109b67f5859"},
        GoldenCase{"WavOnly", Kind::AudioOnly, "", "", "", "golden.wav", kWav, "7c66577e8dc7f0817097be7d20a05947",
                   "7154dbcfa4eef6ae181ed6d2f7c920e3", "0f8f89d3109c51ee53f4d07f2aac6751"}),
    [](const auto& info) { return std::string(info.param.name); });
