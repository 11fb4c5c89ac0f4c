// The transport-stream importer on FFmpeg m2ts files (PCR in the first video packet's adaptation
// field) and on a clip of our own: the clip is the input plus null padding (cmp), the clip
// information carries the stream's PCR and PMT PIDs, its rate and its streams (libbluray).
#include "DiscAuthor.h"
#include "LogFile.h"
#include "M2tsImporter.h"
#include "TitleClassifier.h"

#include "MuxTestSupport.h"

#include <gtest/gtest.h>

using namespace oltaric;

namespace {

const std::string kMpeg2 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video -b:v 20M "
                           "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}";
const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";

std::string Value(const std::string& text, const std::string& key) {
    auto at = text.find(key + "=");
    if (at == std::string::npos)
        return "";
    at += key.size() + 1;
    return text.substr(at, text.find('\n', at) - at);
}

int RunImport(const AuthoringJob& job, std::uint32_t& firstPts) {
    LogFile log;
    std::string logPath = std::string(job.BDFolder) + "/LogFile.txt";
    log.Open(logPath);
    CM2tsImporter im;
    im.m_pLog = &log;
    auto info = std::make_unique<ClipProgramInfo>();
    std::memset(info.get(), 0, sizeof(ClipProgramInfo));
    int r = im.Import(0, job, *info, firstPts);
    log.Close();
    if (r != 0)
        std::fprintf(stderr, "%s", testutil::ReadFile(logPath).c_str());
    return r;
}

} // namespace

TEST(M2tsImporter, FfmpegM2tsIsCopiedWithItsOwnPidsAndRate) {
    std::string m2v = muxtest::Fixture("mpeg2-p.m2v", kMpeg2);
    std::string ac3 = muxtest::Fixture("sine.ac3", kAc3);
    std::string m2ts = muxtest::Fixture("mpeg2-ac3.m2ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + m2v +
                                                              "' -i '" + ac3 + "' -map 0 -map 1 -c copy -f mpegts "
                                                              "-mpegts_m2ts_mode 1 -muxrate 48M {out}");
    // FFmpeg's m2ts begins with its SDT: the source packets after it are still recognised.
    EXPECT_EQ(ClassifyTitleInput(m2ts, ""), kInputM2ts);
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    muxtest::SetPath(job->Title[0].Video_File, m2ts);
    job->Title[0].Audio_Language_Code[0] = 0x656E67;
    std::uint32_t first = 0;
    ASSERT_EQ(RunImport(*job, first), 0);

    std::string in = testutil::ReadFile(m2ts), clip = testutil::ReadFile(muxtest::ClipOf(dir / "disc"));
    ASSERT_GE(clip.size(), in.size());
    EXPECT_EQ(clip.size() % (32 * 192), 0u);
    EXPECT_LT(clip.size() - in.size(), 32u * 192);
    EXPECT_TRUE(clip.compare(0, in.size(), in) == 0);
    for (std::size_t at = in.size(); at < clip.size(); at += 192)
        EXPECT_EQ(((clip[at + 5] & 0x1F) << 8 | std::uint8_t(clip[at + 6])), 0x1FFF);

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(dir / "disc") + "'").text;
    std::string probe = testutil::Run("ffprobe -v error -show_entries program=pcr_pid,pmt_pid -of default=nw=1 '" + m2ts + "'").text;
    int pcr = std::stoi(Value(probe, "pcr_pid")), pmt = std::stoi(Value(probe, "pmt_pid"));
    char want[32];
    std::snprintf(want, sizeof want, "0x%04x", pcr);
    EXPECT_EQ(Value(clpi, "pcr_pid"), want) << clpi;
    std::snprintf(want, sizeof want, "0x%04x", pmt);
    EXPECT_EQ(Value(clpi, "program_map_pid"), want) << clpi;
    EXPECT_NEAR(std::stod(Value(clpi, "ts_recording_rate")), 6000000.0, 60000.0) << clpi;
    EXPECT_EQ(Value(clpi, "start_time"), std::to_string(first / 2));
    EXPECT_NE(clpi.find("coding_type=0x02 format=6 rate=1 aspect=3"), std::string::npos) << clpi;
    EXPECT_NE(clpi.find("coding_type=0x81 format=3 rate=1"), std::string::npos) << clpi;
    EXPECT_NE(clpi.find("lang=eng"), std::string::npos) << clpi;
    // the end is the last picture's presentation time plus one frame
    std::string last = testutil::Run("ffprobe -v error -select_streams v:0 -show_entries packet=pts -of csv=p=0 '" + m2ts +
                                     "' | sort -n | tail -1").text;
    EXPECT_EQ(std::stoull(Value(clpi, "end_time")), (std::stoull(last) + 3753) / 2) << clpi;
    EXPECT_NE(clpi.find("ep[1] "), std::string::npos) << clpi;
    EXPECT_TRUE(std::filesystem::exists(dir / "disc/00000.EP"));
}

TEST(M2tsImporter, OwnClipReimportedAndAuthored) {
    std::string m2v = muxtest::Fixture("mpeg2-p.m2v", kMpeg2);
    std::string ac3 = muxtest::Fixture("sine.ac3", kAc3);
    testutil::TempDir dir;
    // our own clip, from the elementary streams
    auto first = muxtest::MakeJob(dir / "a");
    muxtest::SetPath(first->Title[0].Video_File, m2v);
    muxtest::SetPath(first->Title[0].Audio_File[0], ac3);
    first->Title[0].Option_Video_Aspect_Ratio = 3;
    first->MovieObj_Count = 1;
    std::atomic<std::int32_t> abort{0};
    CWorker w;
    w.m_pAbortFlag = &abort;
    ASSERT_EQ(AuthorDisc(w, *first), 0);
    std::string own = muxtest::ClipOf(dir / "a");

    auto job = muxtest::MakeJob(dir / "b");
    muxtest::SetPath(job->Title[0].Video_File, own);
    job->MovieObj_Count = 1;
    job->PlayList_Count = 1;
    job->PlayList[0].PlayItem_Count = 1;
    job->PlayList[0].PlayItem[0].Connection_Condition = 1;
    job->PlayList[0].Chapter_Mark_Count = 2;
    job->PlayList[0].Mark[1] = 1.0;
    LogFile log;
    log.Open(dir / "b/LogFile.txt");
    w.m_pLog = &log;
    int r = AuthorDisc(w, *job);
    log.Close();
    ASSERT_EQ(r, 0) << testutil::ReadFile(dir / "b/LogFile.txt");
    EXPECT_EQ(testutil::ReadFile(muxtest::ClipOf(dir / "b")), testutil::ReadFile(own));
    std::string a = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(dir / "a") + "'").text;
    std::string b = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(dir / "b") + "'").text;
    for (const char* key : {"pcr_pid", "program_map_pid", "start_time", "num_source_packets", "stream[0]", "ep[0]"})
        EXPECT_EQ(Value(a, key), Value(b, key)) << key << "\n" << a << b;
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + (dir / "b") + "'").text;
    EXPECT_NE(titles.find("chapters=2"), std::string::npos) << titles;
}

TEST(M2tsImporter, NoPatInTheFirstHundredPacketsIs1922) {
    testutil::TempDir dir;
    std::string path = dir / "nulls.m2ts";
    std::string packet(192, '\xFF');
    packet[4] = 0x47, packet[5] = 0x1F, packet[6] = char(0xFF), packet[7] = 0x10;
    std::string data;
    for (int i = 0; i < 101; ++i)
        data += packet;
    testutil::WriteFile(path, data);
    auto job = muxtest::MakeJob(dir / "disc");
    muxtest::SetPath(job->Title[0].Video_File, path);
    std::uint32_t first = 0;
    EXPECT_EQ(RunImport(*job, first), 99);
    EXPECT_NE(testutil::ReadFile(dir / "disc/LogFile.txt").find("Code 1922"), std::string::npos);
}
