// Video clips built from real elementary streams (x264, ffmpeg's MPEG-2 encoder, a VC-1 syntax
// generator) with their audio, checked with ffmpeg/ffprobe (decoding, frame hashes, time stamps,
// key frames), libbluray (bdcheck clpi) and the clip checker of the tests.
#include "AvcStreamBuilder.h"
#include "LogFile.h"
#include "EntryPointFile.h"
#include "Mpeg2StreamBuilder.h"
#include "Vc1StreamBuilder.h"

#include "MuxTestSupport.h"
#include "Vc1Generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

using namespace oltaric;

namespace {

const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";

std::string X264(const std::string& size, const std::string& rate, const std::string& extra, const std::string& flags = "") {
    return "ffmpeg -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=" + rate +
           " -t 2 -c:v libx264 -preset veryfast -profile:v high -level 4.1 -pix_fmt yuv420p " + flags +
           " -x264-params \"aud=1:bluray-compat=1:keyint=12:bframes=3:force-cfr=1:nal-hrd=vbr:vbv-maxrate=40000:"
           "vbv-bufsize=30000" + extra + "\" -f h264 {out}";
}

struct Packet {
    std::int64_t pts = 0, dts = 0, pos = 0;
    bool key = false;
};

std::vector<Packet> VideoPackets(const std::string& clip) {
    auto out = testutil::Run("ffprobe -v error -select_streams v:0 -show_entries packet=pts,dts,pos,flags -of csv=p=0 '" +
                             clip + "'");
    std::vector<Packet> v;
    std::istringstream in(out.text);
    std::string line;
    while (std::getline(in, line)) {
        Packet p;
        char flags[16] = {};
        long long a = 0, b = 0, c = 0;
        if (std::sscanf(line.c_str(), "%lld,%lld,%lld,%15s", &a, &b, &c, flags) == 4) {
            p.pts = a;
            p.dts = b;
            p.pos = c;
            p.key = flags[0] == 'K';
            v.push_back(p);
        }
    }
    return v;
}

std::string HashColumn(const std::string& framemd5) {
    std::string out, line;
    std::istringstream in(framemd5);
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        out += line.substr(line.rfind(',') + 1) + "\n";
    }
    return out;
}

std::map<std::string, std::string> Clpi(const std::string& path) {
    std::map<std::string, std::string> m;
    std::istringstream in(testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + path + "'").text);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq != std::string::npos && line.find(' ') > eq)
            m[line.substr(0, eq)] = line.substr(eq + 1);
        else if (line.rfind("stream[", 0) == 0 || line.rfind("ep[", 0) == 0)
            m[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    }
    return m;
}

struct VideoCase {
    const char* name;
    VideoCodec codec;
    std::string fixture;
    std::string command;
    int format, rate, aspect;
    double fps;
    int fieldsPerPicture; // 2 a frame
};

class VideoClip : public ::testing::TestWithParam<VideoCase> {};

int RunBuilder(VideoCodec codec, int title, const AuthoringJob& job, ClipProgramInfo& info) {
    LogFile log;
    std::string logPath = std::string(job.BDFolder) + "/LogFile.txt";
    log.Open(logPath);
    std::unique_ptr<CVideoStreamBuilder> b;
    if (codec == VideoCodec::Avc)
        b = std::make_unique<CAvcStreamBuilder>();
    else if (codec == VideoCodec::Mpeg2)
        b = std::make_unique<CMpeg2StreamBuilder>();
    else
        b = std::make_unique<CVc1StreamBuilder>();
    b->m_pLog = &log;
    int r = b->Build(title, job, info);
    log.Close();
    if (r != 0)
        std::fprintf(stderr, "%s", testutil::ReadFile(logPath).c_str());
    return r;
}

} // namespace

TEST_P(VideoClip, PlaysBackExactlyWithExactStampsAndEntryPoints) {
    const VideoCase& c = GetParam();
    std::string video = muxtest::Fixture(c.fixture, c.command);
    std::string audio = muxtest::Fixture("sine.ac3", kAc3);
    ASSERT_TRUE(std::filesystem::exists(video));
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Video_File, video);
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    job->Title[0].Audio_Language_Code[0] = 0x656E67;
    auto info = std::make_unique<ClipProgramInfo>();
    ASSERT_EQ(RunBuilder(c.codec, 0, *job, *info), 0);
    std::string clip = muxtest::ClipOf(dir.Path());

    if (c.codec != VideoCodec::Vc1) { // the generated VC-1 pictures carry filler, not coded data
        EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + clip + "' -map 0 -f null - 2>&1").text, "");
        std::string a = testutil::Run("ffmpeg -v error -i '" + video + "' -f framemd5 - 2>/dev/null").text;
        std::string b = testutil::Run("ffmpeg -v error -i '" + clip + "' -map 0:v -f framemd5 - 2>/dev/null").text;
        EXPECT_FALSE(HashColumn(a).empty());
        EXPECT_EQ(HashColumn(a), HashColumn(b));
    }
    // the video bytes come back unchanged (apart from an appended end code)
    testutil::Run("ffmpeg -v error -y -i '" + clip + "' -map 0:v -c copy -f data '" + dir.Path() + "/v.out'");
    std::string in = testutil::ReadFile(video), out = testutil::ReadFile(dir.Path() + "/v.out");
    ASSERT_GE(out.size(), in.size());
    EXPECT_EQ(out.substr(0, in.size()), in);
    EXPECT_LE(out.size() - in.size(), 4u);

    auto packets = VideoPackets(clip);
    ASSERT_FALSE(packets.empty());
    std::vector<std::int64_t> pts;
    std::int64_t dts0 = packets[0].dts;
    double period = 90000.0 / c.fps * c.fieldsPerPicture / 2;
    for (std::size_t n = 0; n < packets.size(); ++n) {
        EXPECT_GE(packets[n].pts, packets[n].dts) << n;
        EXPECT_NEAR(double(packets[n].dts - dts0), n * period, 1.0) << n;
        pts.push_back(packets[n].pts);
    }
    std::sort(pts.begin(), pts.end());
    EXPECT_EQ(pts.front(), 1048560);
    for (std::size_t n = 0; n < pts.size(); ++n)
        EXPECT_NEAR(double(pts[n] - pts[0]), n * period, 1.0) << n;

    std::uint8_t kind = 0;
    std::vector<std::uint32_t> ep;
    ASSERT_TRUE(ReadEntryPointFile(EntryPointFilePath(dir.Path(), 0), kind, ep));
    EXPECT_EQ(kind, c.codec == VideoCodec::Avc ? 4 : c.codec == VideoCodec::Mpeg2 ? 2 : 1);
    std::vector<std::uint32_t> keyPts;
    std::vector<std::int64_t> keySpn;
    for (auto& p : packets)
        if (p.key) {
            keyPts.push_back(std::uint32_t(p.pts));
            keySpn.push_back(p.pos / 192);
        }
    if (c.codec != VideoCodec::Vc1) { // ffmpeg's VC-1 parser flags no key frames of filler pictures
        EXPECT_EQ(ep, keyPts);
    }

    auto clpi = Clpi(muxtest::ClpiOf(dir.Path()));
    EXPECT_EQ(clpi["num_source_packets"], std::to_string(std::filesystem::file_size(clip) / 192));
    EXPECT_EQ(clpi["pcr_pid"], "0x1001");
    char want[96];
    std::snprintf(want, sizeof want, "pid=0x1011 coding_type=0x%02x format=%d rate=%d aspect=%d",
                  c.codec == VideoCodec::Avc ? 0x1b : c.codec == VideoCodec::Mpeg2 ? 2 : 0xea, c.format, c.rate, c.aspect);
    EXPECT_EQ(clpi["stream[0]"].substr(0, std::strlen(want)), want);
    EXPECT_EQ(clpi["stream[1]"].substr(0, 21), "pid=0x1100 coding_typ");
    EXPECT_EQ(clpi["num_ep_fine"], std::to_string(ep.size()));
    for (std::size_t i = 0; i < ep.size(); ++i) {
        std::ostringstream e;
        // libbluray rebuilds the PTS to 512-tick precision from the coarse and fine fields
        e << "pts=" << (std::uint64_t(ep[i]) & ~std::uint64_t(511));
        EXPECT_EQ(clpi["ep[" + std::to_string(i) + "]"].substr(0, e.str().size()), e.str()) << i;
        if (c.codec != VideoCodec::Vc1 && i < keySpn.size()) {
            std::string want = "spn=" + std::to_string(keySpn[i]) + " ";
            EXPECT_NE(clpi["ep[" + std::to_string(i) + "]"].find(want), std::string::npos) << i;
        }
    }

    auto check = muxtest::CheckClip(clip);
    EXPECT_TRUE(check.syncOk);
    EXPECT_TRUE(check.atsMonotonic);
    EXPECT_TRUE(check.pcrOffsetConstant);
    EXPECT_LE(check.maxPcrGap, 2700000u);
    EXPECT_EQ(check.packets % 32, 0u);
    EXPECT_LE(check.peakBitsPerSecond, 48.1e6);
    EXPECT_GT(check.audioPackets, 0u);
    // the audio comes back bit for bit
    testutil::Run("ffmpeg -v error -y -i '" + clip + "' -map 0:a -c copy -f data '" + dir.Path() + "/a.out'");
    EXPECT_EQ(testutil::ReadFile(dir.Path() + "/a.out"), testutil::ReadFile(audio));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/AUD.MPG"));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, VideoClip,
    ::testing::Values(
        VideoCase{"AvcNoPyramid", VideoCodec::Avc, "avc-1080p23976.264", X264("1920x1080", "24000/1001", ":b-pyramid=none"), 6, 1, 3, 24000.0 / 1001, 2},
        VideoCase{"AvcPyramid", VideoCodec::Avc, "avc-1080p23976-pyramid.264", X264("1920x1080", "24000/1001", ""), 6, 1, 3, 24000.0 / 1001, 2},
        VideoCase{"Avc25", VideoCodec::Avc, "avc-25.264", X264("1920x1080", "25", ""), 6, 3, 3, 25, 2},
        VideoCase{"Avc720p50", VideoCodec::Avc, "avc-720p50.264", X264("1280x720", "50", ""), 5, 6, 3, 50, 2},
        VideoCase{"Avc1080i", VideoCodec::Avc, "avc-1080i.264", X264("1920x1080", "25", ":tff=1", "-flags +ildct+ilme"), 4, 3, 3, 25, 2},
        VideoCase{"Mpeg2Progressive", VideoCodec::Mpeg2, "mpeg2-p.m2v",
                  "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video -b:v 20M "
                  "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}", 6, 1, 3, 24000.0 / 1001, 2},
        VideoCase{"Mpeg2Interlaced", VideoCodec::Mpeg2, "mpeg2-i.m2v",
                  "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 2 -c:v mpeg2video -b:v 20M "
                  "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -flags +ildct+ilme -top 1 -f mpeg2video {out}", 4, 3, 3, 25, 2},
        VideoCase{"Mpeg2TwoGopsPerSequence", VideoCodec::Mpeg2, "mpeg2-2gop.m2v",
                  "sh -c 'ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video "
                  "-b:v 20M -maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}.in && python3 " SOURCE_DIR
                  "/strip_sequence_headers.py {out}.in {out} && rm -f {out}.in'", 6, 1, 3, 24000.0 / 1001, 2},
        VideoCase{"Vc1", VideoCodec::Vc1, "vc1-1080p24.vc1", Vc1GeneratorCommand(false, 24000, 1001, 60), 6, 1, 3, 24000.0 / 1001, 2},
        VideoCase{"Vc1FieldInterlaced", VideoCodec::Vc1, "vc1-1080i.vc1", Vc1GeneratorCommand(true, 30000, 1001, 60), 4, 4, 3, 30000.0 / 1001, 2}),
    [](const auto& info) { return std::string(info.param.name); });
