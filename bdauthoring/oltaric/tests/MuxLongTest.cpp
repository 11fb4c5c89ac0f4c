// Eleven minutes of VC-1 (generated, tiny) with AC-3: past the points where 30-bit arrival
// times, 34-bit intermediate times and truncated frame periods would go wrong. Label "slow".
#include "LogFile.h"
#include "Vc1StreamBuilder.h"

#include "MuxTestSupport.h"
#include "Vc1Generator.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace oltaric;

TEST(LongClip, ElevenMinutesKeepExactStampsArrivalOrderAndPcr) {
    const int frames = 11 * 60 * 24;
    std::string video = muxtest::Fixture("vc1-11min.vc1", Vc1GeneratorCommand(false, 24000, 1001, frames));
    std::string audio = muxtest::Fixture("sine-11min.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=690:r=48000 "
                                                           "-ac 2 -c:a ac3 -b:a 640k -f ac3 {out}");
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, video);
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    LogFile log;
    log.Open(dir / "LogFile.txt");
    CVc1StreamBuilder b;
    b.m_pLog = &log;
    auto info = std::make_unique<ClipProgramInfo>();
    ASSERT_EQ(b.Build(0, *job, *info), 0) << testutil::ReadFile(dir / "LogFile.txt");
    std::string clip = muxtest::ClipOf(dir.Path());

    std::istringstream in(testutil::Run("ffprobe -v error -select_streams v:0 -show_entries packet=dts -of csv=p=0 '" +
                                        clip + "'").text);
    std::vector<long long> dts;
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            dts.push_back(std::stoll(l));
    // ffmpeg's VC-1 parser gives the closing end-of-sequence code a packet of its own
    ASSERT_GE(dts.size(), std::size_t(frames));
    for (std::size_t n = 0; n < std::size_t(frames); ++n)
        ASSERT_EQ(dts[n] - dts[0], (long long)(n * 90000 * 1001 / 24000)) << n;

    auto check = muxtest::CheckClip(clip);
    EXPECT_TRUE(check.atsMonotonic);
    EXPECT_TRUE(check.pcrOffsetConstant);
    EXPECT_LE(check.maxPcrGap, 2700000u);
    EXPECT_EQ(check.audioLate, 0u);
    EXPECT_EQ(check.packets % 32, 0u);
    testutil::Run("ffmpeg -v error -y -i '" + clip + "' -map 0:a -c copy -f data '" + dir.Path() + "/a.out'");
    EXPECT_TRUE(testutil::ReadFile(dir.Path() + "/a.out") == testutil::ReadFile(audio));
}
