// The multiplexers' edges: failures reported as failures, inputs that a literal reading gets
// wrong (odd sync offsets, frame-size changes, soft telecine, stale intermediates), subtitle
// packets merged by time, tstools' view of the rate and PCR, and the exact stamping and frame
// period table themselves.
#include "AudioClipBuilder.h"
#include "AvcStreamBuilder.h"
#include "AvcSyntax.h"
#include "FramePeriod.h"
#include "IntermediatePacketWriter.h"
#include "LogFile.h"
#include "Mpeg2StreamBuilder.h"
#include "PacketProbes.h"
#include "PcmLayout.h"
#include "PgStreamStep.h"
#include "SourcePacket.h"
#include "Vc1PictureSource.h"
#include "Vc1StreamBuilder.h"

#include "MuxTestSupport.h"
#include "Vc1Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

using namespace oltaric;

namespace {

const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";
const std::string kAvc =
    "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v libx264 -preset veryfast "
    "-profile:v high -level 4.1 -pix_fmt yuv420p -x264-params \"aud=1:bluray-compat=1:keyint=12:bframes=3:force-cfr=1:"
    "nal-hrd=vbr:vbv-maxrate=40000:vbv-bufsize=30000:b-pyramid=none\" -f h264 {out}";

struct Result {
    int code = -1;
    std::string log;
};

template <class Builder>
Result RunBuild(const testutil::TempDir& dir, AuthoringJob& job) {
    LogFile log;
    std::string logPath = dir.Path() + "/LogFile.txt";
    log.Open(logPath);
    Builder b;
    b.m_pLog = &log;
    auto info = std::make_unique<ClipProgramInfo>();
    Result r;
    r.code = b.Build(0, job, *info);
    log.Close();
    r.log = testutil::ReadFile(logPath);
    return r;
}

std::unique_ptr<AuthoringJob> AudioJob(const testutil::TempDir& dir, const std::string& audio, int rate = 1) {
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    job->Title[0].Option_TV_System = 4;
    job->Title[0].Option_Video_Format = 6;
    job->Title[0].Option_Video_Frame_Rate = std::uint8_t(rate);
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    return job;
}

std::string Payload(const testutil::TempDir& dir, const std::string& map) {
    std::string out = dir.Path() + "/payload.out";
    testutil::Run("ffmpeg -v error -y -i '" + muxtest::ClipOf(dir.Path()) + "' -map " + map + " -c copy -f data '" + out + "'");
    return testutil::ReadFile(out);
}

std::vector<long long> SortedPts(const std::string& clip, const char* stream) {
    std::istringstream in(testutil::Run(std::string("ffprobe -v error -select_streams ") + stream +
                                        " -show_entries packet=pts -of csv=p=0 '" + clip + "'").text);
    std::vector<long long> v;
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            v.push_back(std::stoll(l));
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(AudioClipFailures, AreFailuresWithTheirCodes) {
    testutil::TempDir dir;
    auto missing = AudioJob(dir, dir / "none.ac3");
    Result r = RunBuild<CAudioClipBuilder>(dir, *missing);
    EXPECT_EQ(r.code, 99);
    EXPECT_NE(r.log.find("Code 1309"), std::string::npos);
    EXPECT_NE(r.log.find("Code 4931"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(muxtest::ClipOf(dir.Path())));

    std::string ac3 = muxtest::Fixture("sine.ac3", kAc3);
    auto noRate = AudioJob(dir, ac3, 0);
    Result n = RunBuild<CAudioClipBuilder>(dir, *noRate);
    EXPECT_EQ(n.code, 0xFFFF);
    EXPECT_NE(n.log.find("Code 1950"), std::string::npos);

    // 44.1 kHz AC-3 is not Blu-ray audio: the probe finds nothing and the title fails
    std::string ac3_44 = muxtest::Fixture("sine44.ac3", "ffmpeg -v error -y -f lavfi -i sine=d=1:r=44100 -ac 2 -c:a ac3 -f ac3 {out}");
    Result f = RunBuild<CAudioClipBuilder>(dir, *AudioJob(dir, ac3_44));
    EXPECT_EQ(f.code, 99);
    EXPECT_FALSE(std::filesystem::exists(muxtest::ClipOf(dir.Path())));
}

TEST(AudioClipInputs, OddSyncOffsetAndFrameSizeChangesKeepEveryFrame) {
    std::string a = muxtest::Fixture("sine.ac3", kAc3);
    std::string b = muxtest::Fixture("sine640.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=330:d=1:r=48000 -ac 2 -c:a ac3 -b:a 640k -f ac3 {out}");
    testutil::TempDir dir;
    // one stray byte ahead of the first frame, then frames of 768 and of 2,560 bytes
    std::string joined = "X" + testutil::ReadFile(a) + testutil::ReadFile(b) + testutil::ReadFile(a);
    testutil::WriteFile(dir / "joined.ac3", joined);
    Result r = RunBuild<CAudioClipBuilder>(dir, *AudioJob(dir, dir / "joined.ac3"));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(Payload(dir, "0:a") == joined.substr(1));
    EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + muxtest::ClipOf(dir.Path()) + "' -f null - 2>&1").text, "");

    // a broken frame in the middle is reported, and the title fails
    std::string broken = testutil::ReadFile(a);
    broken.insert(broken.size() / 2 / 768 * 768 + 100, "garbage!");
    testutil::WriteFile(dir / "broken.ac3", broken);
    Result f = RunBuild<CAudioClipBuilder>(dir, *AudioJob(dir, dir / "broken.ac3"));
    EXPECT_EQ(f.code, 99);
    EXPECT_NE(f.log.find("Code 1930"), std::string::npos);
}

TEST(VideoClipFailures, MissingVideoAndUnreadableAudioFailTheTitle) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, dir / "none.264");
    Result r = RunBuild<CAvcStreamBuilder>(dir, *job);
    EXPECT_EQ(r.code, 99);
    EXPECT_NE(r.log.find("Code 1905"), std::string::npos);

    muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture("avc-short.264", kAvc));
    testutil::WriteFile(dir / "noise.bin", std::string(5000, '\x11'));
    muxtest::SetPath(job->Title[0].Audio_File[0], dir / "noise.bin");
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    Result a = RunBuild<CAvcStreamBuilder>(dir, *job);
    EXPECT_EQ(a.code, 99);

    // an MPEG-2 title whose stream has no frame rate and no option for it
    testutil::WriteFile(dir / "empty.m2v", std::string(1000, '\0'));
    muxtest::SetPath(job->Title[0].Video_File, dir / "empty.m2v");
    job->Title[0].Audio_File[0][0] = 0;
    job->Title[0].Option_TV_System = 4;
    job->Title[0].Option_Video_Format = 4;
    Result m = RunBuild<CMpeg2StreamBuilder>(dir, *job);
    EXPECT_EQ(m.code, 0xFFFF);
    Result v = RunBuild<CVc1StreamBuilder>(dir, *job);
    EXPECT_EQ(v.code, 99);
}

TEST(VideoClipInputs, StaleIntermediatesAreNeverMerged) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture("avc-short.264", kAvc));
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    // an AUD.MPG left by an earlier run: a title without audio must not pick it up
    IntermediatePacketWriter w;
    ASSERT_TRUE(w.Open(dir / "AUD.MPG"));
    std::array<std::uint8_t, 188> p{};
    p[0] = 0x47;
    p[1] = 0x51;
    p[2] = 0x00;
    p[3] = 0x10;
    w.Write(300000000, p);
    ASSERT_TRUE(w.Close());
    ASSERT_EQ(RunBuild<CAvcStreamBuilder>(dir, *job).code, 0);
    EXPECT_EQ(muxtest::CheckClip(muxtest::ClipOf(dir.Path())).audioPackets, 0u);
}

namespace {
// A stand-in for the subtitle builder: SUB.MPG with a handful of PID 0x1200 packets in the
// 192-byte layout, whose times keep 34 bits (so the merge has to unwrap them).
int FakePgStep(const CWorker&, const AuthoringJob& job, int, int, int, std::uint32_t, int) {
    std::FILE* f = std::fopen(SubtitleIntermediatePath(job.BDFolder).c_str(), "wb");
    if (!f)
        return -1;
    for (int i = 0; i < 5; ++i) {
        std::uint64_t t = 300000000ull + std::uint64_t(i) * 2700000;
        SourcePacket sp;
        sp.fill(0xFF);
        WriteSourcePacketHeader(t, std::uint8_t(i), true, false, 1, 0, PID_PG, sp);
        sp[4] = std::uint8_t((t >> 30) & 0x0F);
        if (sp[4] == 0)
            sp[4] = 0x47;
        std::fwrite(sp.data(), 1, sp.size(), f);
    }
    return std::fclose(f) == 0 ? 0 : -1;
}
} // namespace

TEST(VideoClipInputs, SubtitlePacketsAreMergedAndListed) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture("avc-short.264", kAvc));
    muxtest::SetPath(job->Title[0].Subtitle_File[0], muxtest::Fixture("avc-short.264", kAvc)); // any readable file
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    job->Title[0].PG_Language_Code[0] = 0x00737061;
    PgStreamStep registered = ThePgStreamStep();
    ThePgStreamStep() = &FakePgStep;
    Result r = RunBuild<CAvcStreamBuilder>(dir, *job);
    ThePgStreamStep() = registered;
    ASSERT_EQ(r.code, 0) << r.log;
    std::string clip = testutil::ReadFile(muxtest::ClipOf(dir.Path()));
    int pg = 0;
    for (std::size_t at = 0; at + 192 <= clip.size(); at += 192)
        pg += (((clip[at + 5] & 0x1F) << 8) | std::uint8_t(clip[at + 6])) == PID_PG;
    EXPECT_EQ(pg, 5);
    EXPECT_TRUE(muxtest::CheckClip(muxtest::ClipOf(dir.Path())).atsMonotonic);
    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(dir.Path()) + "'").text;
    EXPECT_NE(clpi.find("pid=0x1200 coding_type=0x90"), std::string::npos);
    EXPECT_NE(clpi.find("lang=spa"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "SUB.MPG"));
}

TEST(VideoClipInputs, SoftTelecinePlaysAtFilmSpeed) {
    std::string soft = muxtest::Fixture(
        "soft-telecine.m2v", "sh -c 'ffmpeg -v error -f lavfi -i testsrc2=size=720x480:rate=24000/1001 -t 2 -pix_fmt yuv420p "
                             "-f yuv4mpegpipe - | mpeg2enc -v 0 -f 8 -F 1 -p -o {out}'");
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, soft);
    job->Title[0].Option_Video_Aspect_Ratio = 2;
    Result r = RunBuild<CMpeg2StreamBuilder>(dir, *job);
    ASSERT_EQ(r.code, 0) << r.log;
    auto pts = SortedPts(muxtest::ClipOf(dir.Path()), "v:0");
    ASSERT_EQ(pts.size(), 48u);
    // 24 pictures of three fields and 24 of two: 48 film frames in 2 s of 29.97 Hz fields
    EXPECT_NEAR(double(pts.back() - pts.front()), 47 * 90000.0 * 1001 / 24000, 1502);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        long long d = pts[i] - pts[i - 1];
        EXPECT_TRUE(d == 3003 || d == 4504 || d == 4505) << i << " " << d;
    }
    EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + muxtest::ClipOf(dir.Path()) + "' -f null - 2>&1").text, "");
}

TEST(VideoClipInputs, TsreportFindsNoBadPcrGapsAndTheRateWithin48Mbit) {
    if (!testutil::HasTool("tsreport") || !testutil::HasTool("m2ts2ts"))
        GTEST_SKIP() << "tstools missing";
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture("avc-short.264", kAvc));
    muxtest::SetPath(job->Title[0].Audio_File[0], muxtest::Fixture("sine.ac3", kAc3));
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    ASSERT_EQ(RunBuild<CAvcStreamBuilder>(dir, *job).code, 0);
    std::string ts = dir / "clip.ts";
    testutil::Run("m2ts2ts '" + muxtest::ClipOf(dir.Path()) + "' '" + ts + "' >/dev/null 2>&1");
    std::string report = testutil::Run("tsreport -b '" + ts + "' 2>&1").text;
    auto bad = report.find("Bad (>.1s) gaps: ");
    ASSERT_NE(bad, std::string::npos) << report;
    EXPECT_EQ(std::stol(report.substr(bad + 17)), 0) << report;
    auto gap = report.find("Max gap: ");
    ASSERT_NE(gap, std::string::npos);
    EXPECT_LE(std::stol(report.substr(gap + 9)), 9000); // 90 kHz ticks
    for (auto at = report.find(", max "); at != std::string::npos; at = report.find(", max ", at + 1))
        EXPECT_LE(std::stod(report.substr(at + 6)), 48e6) << report.substr(at, 40);
}

TEST(FramePeriodTable, StampsExactlyOverAnHour) {
    FramePeriod film = FramePeriod::FromRateCode(1);
    EXPECT_EQ(film.FrameTicks(), 3753u);
    // 24,000 frames of 23.976 fps last exactly 1,001 s: no drift however long the title
    EXPECT_EQ(film.FieldTicks(2 * 24000), 90090000);
    EXPECT_EQ(film.FieldTicks(2 * 86314), 324001177); // 86,314 x 3,753.75, rounded down once
    EXPECT_EQ(film.FieldTicks(-2), -3754);
    EXPECT_EQ(FramePeriod::FromRateCode(6).FrameTicks(), 1800u);
    EXPECT_EQ(FramePeriod::FromRateCode(7).FieldTicks(4), 3003);
    EXPECT_EQ(FramePeriod::FromRateCode(3).FrameTicks(), 3600u);
    EXPECT_EQ(FramePeriod::FromRateCode(4).FieldTicks(-2), -3003);
    EXPECT_FALSE(FramePeriod::FromRateCode(5).Valid());
}

TEST(AvcSps, ReadsTimingThroughEmulationPreventionBytes) {
    // x264's 25 fps SPS holds 00 00 03 in its timing fields
    std::string avc = muxtest::Fixture("avc-25-short.264",
                                       "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 0.2 -c:v libx264 "
                                       "-x264-params aud=1 -f h264 {out}");
    std::string s = testutil::ReadFile(avc);
    ClipProgramInfo info{};
    auto at = s.find(std::string("\x00\x00\x00\x01\x67", 5));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(ParseAvcSps({reinterpret_cast<const std::uint8_t*>(s.data() + at), s.size() - at}, info), 0);
    EXPECT_EQ(info.FrameRate, 3);
    EXPECT_EQ(info.VideoFormat, 6);
    EXPECT_EQ(info.PictureWidth, 1920);
    EXPECT_EQ(info.PictureHeight, 1080);
    EXPECT_EQ(info.TvSystem, 3);
}

TEST(Vc1PictureTypes, FieldPairsReadTheirFieldPictureType) {
    struct Case {
        std::uint8_t b;
        bool interlace;
        int type;
    } cases[] = {
        {0xC0, false, kVc1I}, {0x00, false, kVc1P}, {0x80, false, kVc1B}, {0xE0, false, kVc1BI}, {0xF0, false, kVc1Skipped},
        {0x60, true, kVc1I},  {0x00, true, kVc1P},  {0xC0, true, kVc1I},  {0xC4, true, kVc1I},   {0xCC, true, kVc1I},
        {0xD0, true, kVc1P},  {0xD8, true, kVc1P},  {0xE0, true, kVc1B}, {0xE8, true, kVc1B}, {0xF0, true, kVc1BI},
        {0xB0, true, kVc1I},
    };
    for (const auto& c : cases) {
        std::uint8_t h[4] = {c.b, 0, 0, 0};
        EXPECT_EQ(Vc1PictureTypeOf(h, c.interlace), c.type) << int(c.b);
    }
}

TEST(PcmLayouts, HeadersAndChannelAssignments) {
    struct Case {
        std::uint32_t rate;
        int channels, bits;
        std::uint32_t mask;
        std::array<std::uint8_t, 4> header;
        bool ok;
    } cases[] = {
        {48000, 2, 24, 0, {0x05, 0xA0, 0x31, 0xC0}, true},
        {48000, 6, 16, 0x60F, {0x0B, 0x40, 0x91, 0x40}, true},  // 3/2+LFE
        {48000, 8, 16, 0x63F, {0x0F, 0x00, 0xB1, 0x40}, true},  // 3/4+LFE
        {48000, 4, 16, 0x33, {0x07, 0x80, 0x71, 0x40}, true},   // 2/2
        {192000, 6, 24, 0, {0x43, 0x80, 0x95, 0xC0}, true},
        {44100, 2, 16, 0, {}, false},
        {48000, 1, 16, 0, {}, false},
        {192000, 8, 16, 0, {}, false},
    };
    for (const auto& c : cases) {
        PcmLayout l = MakePcmLayout(c.rate, c.channels, c.bits, c.mask, false);
        EXPECT_EQ(l.ok, c.ok) << c.rate << " " << c.channels;
        if (l.ok) {
            EXPECT_EQ(l.Header(l.blockBytes), c.header) << c.rate << " " << c.channels;
        }
    }
}

TEST(VideoClipInputs, CancellingReturns100) {
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture("avc-short.264", kAvc));
    muxtest::SetPath(job->Title[0].Audio_File[0], muxtest::Fixture("sine.ac3", kAc3));
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    std::atomic<std::int32_t> abort{1};
    CAvcStreamBuilder b;
    b.m_pAbortFlag = &abort;
    auto info = std::make_unique<ClipProgramInfo>();
    EXPECT_EQ(b.Build(0, *job, *info), 100);
    CAudioClipBuilder a;
    a.m_pAbortFlag = &abort;
    auto info2 = std::make_unique<ClipProgramInfo>();
    EXPECT_EQ(a.Build(0, *AudioJob(dir, muxtest::Fixture("sine.ac3", kAc3)), *info2), 100);
}

TEST(PacketProbes, ReadTheFirstVideoPacketOfOurClips) {
    struct Case {
        const char* video;
        std::string command;
        int kind; // 2 MPEG-2, 4 AVC, 1 VC-1
    } cases[] = {
        {"avc-short.264", kAvc, 4},
        {"mpeg2-p.m2v",
         "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video -b:v 20M "
         "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}",
         2},
        {"vc1-1080p24.vc1", Vc1GeneratorCommand(false, 24000, 1001, 60), 1},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        auto job = muxtest::MakeJob(dir.Path());
        muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture(c.video, c.command));
        job->Title[0].Option_Video_Aspect_Ratio = 3;
        Result r = c.kind == 4 ? RunBuild<CAvcStreamBuilder>(dir, *job)
                   : c.kind == 2 ? RunBuild<CMpeg2StreamBuilder>(dir, *job)
                                 : RunBuild<CVc1StreamBuilder>(dir, *job);
        ASSERT_EQ(r.code, 0) << r.log;
        std::string clip = testutil::ReadFile(muxtest::ClipOf(dir.Path()));
        std::size_t at = 0;
        while (at + 192 <= clip.size() && !((((clip[at + 5] & 0x1F) << 8) | std::uint8_t(clip[at + 6])) == PID_VIDEO))
            at += 192;
        ASSERT_LT(at, clip.size());
        std::span<const std::uint8_t> packet(reinterpret_cast<const std::uint8_t*>(clip.data() + at), 192);
        ClipProgramInfo info{};
        if (c.kind == 4) {
            EXPECT_EQ(FindAvcSpsInPacket(packet, info), 7);
            EXPECT_EQ(info.FrameRate, 1);
            EXPECT_EQ(info.VideoFormat, 6);
        } else {
            // the first picture is decoded one frame (3,753.75 ticks, rounded) before it is shown
            std::int64_t d = c.kind == 2 ? ProbeMpeg2InPacket(packet, info) : ProbeVc1InPacket(packet, info);
            EXPECT_NEAR(double(d), 3753.75, 1.0) << c.video;
            EXPECT_EQ(info.FrameRate, 1);
            EXPECT_EQ(info.TvSystem, 4);
        }
        std::array<std::uint8_t, 192> none{};
        EXPECT_EQ(FindAvcSpsInPacket(none, info), 0);
        EXPECT_EQ(ReadAvcSliceField(none, 0), 0xFF);
    }
}

TEST(VideoClipInputs, HighRateLpcmBesideVideoArrivesInTime) {
    // 192 kHz 24-bit 5.1 LPCM needs more than the fixed audio packet spacing allows
    std::string wav = muxtest::Fixture("w24-192-6-2s.wav", "ffmpeg -v error -y -f lavfi -i \"aevalsrc=0.3*sin(200*2*PI*t)|"
                                                           "0.3*sin(310*2*PI*t)|0.3*sin(420*2*PI*t)|0.3*sin(530*2*PI*t)|"
                                                           "0.3*sin(640*2*PI*t)|0.3*sin(750*2*PI*t):s=192000:c=5.1:d=2\" "
                                                           "-c:a pcm_s24le -f wav {out}");
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, muxtest::Fixture("avc-short.264", kAvc));
    muxtest::SetPath(job->Title[0].Audio_File[0], wav);
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    Result r = RunBuild<CAvcStreamBuilder>(dir, *job);
    ASSERT_EQ(r.code, 0) << r.log;
    std::string clip = muxtest::ClipOf(dir.Path());
    auto check = muxtest::CheckClip(clip);
    EXPECT_EQ(check.audioLate, 0u);
    EXPECT_TRUE(check.atsMonotonic);
    EXPECT_LE(check.maxPcrGap, 2700000u);
    EXPECT_LE(check.peakBitsPerSecond, 48.1e6);
    EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + clip + "' -map 0 -f null - 2>&1").text, "");
    std::string a = testutil::Run("ffmpeg -v error -i '" + wav + "' -f s32le - 2>/dev/null").text;
    std::string d = testutil::Run("ffmpeg -v error -i '" + clip + "' -map 0:a -f s32le - 2>/dev/null").text;
    EXPECT_TRUE(!a.empty() && a == d) << a.size() << " vs " << d.size();
}

// A source that ends inside its last picture or audio frame (a copy cut at 70 %): the unit is
// left out with a warning that gives the time, and the clip decodes without an error in ffmpeg.
TEST(ClipInputs, SourcesCutShortLoseTheirLastUnitWithAWarning) {
    const std::string mpeg2 = muxtest::Fixture("mpeg2-p.m2v", "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 "
                                                              "-c:v mpeg2video -b:v 20M -maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}");
    // Blu-ray AVC at level 4.1 is cut in four slices per picture
    const std::string avc = muxtest::Fixture(
        "avc-4slices.264", "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v libx264 -preset veryfast "
                           "-profile:v high -level 4.1 -pix_fmt yuv420p -x264-params \"aud=1:bluray-compat=1:slices=4:keyint=12:"
                           "bframes=3:force-cfr=1:nal-hrd=vbr:vbv-maxrate=40000:vbv-bufsize=30000:b-pyramid=none\" -f h264 {out}");
    const std::string ac3 = muxtest::Fixture("sine.ac3", kAc3);
    struct Case {
        const char* name;
        std::string source;
        bool video;
        std::function<Result(const testutil::TempDir&, AuthoringJob&)> build;
        const char* warning;
    };
    const Case cases[] = {
        {"MPEG-2", mpeg2, true, RunBuild<CMpeg2StreamBuilder>, "\t[WARNING] The last video picture is cut short at 0:00:01."},
        {"AVC of four slices", avc, true, RunBuild<CAvcStreamBuilder>, "\t[WARNING] The last video picture is cut short at 0:00:01."},
        {"AVC of one slice", muxtest::Fixture("avc-short.264", kAvc), true, RunBuild<CAvcStreamBuilder>,
         "\t[WARNING] The last video picture is cut short at 0:00:01."},
        {"AC-3", ac3, false, RunBuild<CAudioClipBuilder>, "\t[WARNING] The last audio frame is cut short at 0:00:02."},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        const std::string cut = dir / "cut";
        const auto size = std::filesystem::file_size(c.source);
        std::filesystem::copy_file(c.source, cut);
        std::filesystem::resize_file(cut, size * 7 / 10);
        auto job = AudioJob(dir, c.video ? ac3 : cut);
        if (c.video)
            muxtest::SetPath(job->Title[0].Video_File, cut);
        Result r = c.build(dir, *job);
        ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
        EXPECT_NE(r.log.find(c.warning), std::string::npos) << c.name << "\n" << r.log;
        EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + muxtest::ClipOf(dir.Path()) + "' -f null - 2>&1").text, "")
            << c.name;
        // the whole source gives no such line
        testutil::TempDir whole;
        auto full = AudioJob(whole, ac3);
        if (c.video)
            muxtest::SetPath(full->Title[0].Video_File, c.source);
        Result w = c.build(whole, *full);
        ASSERT_EQ(w.code, 0) << c.name << "\n" << w.log;
        EXPECT_EQ(w.log.find("[WARNING] The last"), std::string::npos) << c.name << "\n" << w.log;
    }
}
