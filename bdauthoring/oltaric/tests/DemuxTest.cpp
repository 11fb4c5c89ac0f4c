// The input demultiplexers on FFmpeg transport and program streams: VID.ES and AUD.ES compared
// byte for byte with the elementary streams the inputs were made from (cmp), DVD LPCM compared
// sample for sample after decoding with ffmpeg, and titles of such inputs authored whole.
#include "DiscAuthor.h"
#include "PsDemuxer.h"
#include "TsDemuxer.h"
#include "TsProgramTables.h"
#include "SourcePacket.h"

#include "AuthorSupport.h"
#include "MuxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <tuple>

using namespace oltaric;

namespace {

const std::string kMpeg2 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video -b:v 20M "
                           "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}";
const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";

std::string Mpeg2() { return muxtest::Fixture("mpeg2-p.m2v", kMpeg2); }
std::string Ac3() { return muxtest::Fixture("sine.ac3", kAc3); }
std::string Ac3b() {
    return muxtest::Fixture("sine880.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=880:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}");
}

bool Same(const std::string& a, const std::string& b) {
    return testutil::Run("cmp -s '" + a + "' '" + b + "' && echo same").text == "same\n";
}

int DemuxTs(const std::string& input, const std::string& folder, std::uint8_t type, bool& audio) {
    CTsDemuxer d;
    return d.Run(input, folder, type, audio);
}

} // namespace


TEST(TsDemuxer, Mpeg2AndAc3AreTheSourceStreams) {
    std::string ts = muxtest::Fixture("mpeg2-ac3.ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() +
                                                          "' -map 0 -map 1 -c copy -f mpegts {out}");
    testutil::TempDir dir;
    bool audio = false;
    ASSERT_EQ(DemuxTs(ts, dir.Path(), 0x02, audio), 0);
    EXPECT_TRUE(audio);
    EXPECT_TRUE(Same(VideoEsPath(dir.Path()), Mpeg2()));
    EXPECT_TRUE(Same(AudioEsPath(dir.Path()), Ac3()));
}

TEST(TsDemuxer, AvcWithMpegAudioFirstTakesTheAc3FromThePmt) {
    std::string mp2 = muxtest::Fixture("sine.mp2", "ffmpeg -v error -y -f lavfi -i sine=d=2 -c:a mp2 -f mp2 {out}");
    std::string ts = muxtest::Fixture("avc-mp2-ac3.ts",
                                      "ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25 -i '" + mp2 + "' -i '" +
                                          Ac3() + "' -map 0 -map 1 -map 2 -t 1 -c:v libx264 -preset veryfast -pix_fmt yuv420p "
                                          "-x264-params aud=1:keyint=12:bframes=2 -c:a copy -f mpegts {out}");
    testutil::TempDir dir;
    std::string avc = dir / "ref.264";
    testutil::Run("ffmpeg -v error -y -i '" + ts + "' -map 0:v -c copy -f h264 '" + avc + "'");
    bool audio = false;
    ASSERT_EQ(DemuxTs(ts, dir.Path(), 0x1B, audio), 0);
    EXPECT_TRUE(audio);
    EXPECT_TRUE(Same(VideoEsPath(dir.Path()), avc));
    // the AC-3 stream, not the MPEG audio declared before it
    std::string codec = testutil::Run("ffprobe -v error -f ac3 -show_entries stream=codec_name -of csv=p=0 '" +
                                      AudioEsPath(dir.Path()) + "'").text;
    EXPECT_EQ(codec, "ac3\n");
}

TEST(TsDemuxer, NoVideoOfTheWantedCodingIsAFailure) {
    std::string ts = muxtest::Fixture("mpeg2-ac3.ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() +
                                                          "' -map 0 -map 1 -c copy -f mpegts {out}");
    testutil::TempDir dir;
    bool audio = false;
    EXPECT_EQ(DemuxTs(ts, dir.Path(), 0x1B, audio), 99);
}

TEST(PsDemuxer, OneAndTwoAc3TracksGiveTheFirstTrack) {
    std::string one = muxtest::Fixture("mpeg2-ac3.vob", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() +
                                                            "' -map 0 -map 1 -c copy -f dvd {out}");
    std::string two = muxtest::Fixture("mpeg2-2ac3.vob", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() + "' -i '" +
                                                             Ac3b() + "' -map 0 -map 1 -map 2 -c copy -f dvd {out}");
    for (const std::string& vob : {one, two}) {
        testutil::TempDir dir;
        CPsDemuxer d;
        bool audio = false;
        ASSERT_EQ(d.Run(vob, dir.Path(), audio), 0) << vob;
        EXPECT_TRUE(audio);
        EXPECT_EQ(d.m_ChosenSubstream, 0x80);
        EXPECT_TRUE(Same(VideoEsPath(dir.Path()), Mpeg2())) << vob;
        EXPECT_TRUE(Same(AudioEsPath(dir.Path()), Ac3())) << vob;
    }
}

TEST(PsDemuxer, DvdLpcmKeepsItsRateAndChannels) {
    std::string pcm = muxtest::Fixture("sine-96k.wav", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=2:r=96000 -ac 2 "
                                                       "-c:a pcm_s16le -f wav {out}");
    std::string vob = muxtest::Fixture("mpeg2-lpcm.vob", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + pcm +
                                                             "' -map 0 -map 1 -c:v copy -c:a pcm_dvd -f dvd {out}");
    testutil::TempDir dir;
    CPsDemuxer d;
    bool audio = false;
    ASSERT_EQ(d.Run(vob, dir.Path(), audio), 0);
    EXPECT_TRUE(audio);
    EXPECT_EQ(d.m_ChosenSubstream, 0xA0);
    std::string info = testutil::Run("soxi '" + AudioEsPath(dir.Path()) + "' 2>&1").text;
    EXPECT_NE(info.find("Sample Rate    : 96000"), std::string::npos) << info;
    EXPECT_NE(info.find("Channels       : 2"), std::string::npos) << info;
    auto raw = [](const std::string& f, const std::string& format) {
        return testutil::Run("ffmpeg -v error " + format + " -i '" + f + "' -f s16le -").text;
    };
    std::string a = raw(AudioEsPath(dir.Path()), "-f wav"), b = raw(vob, "");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
}

// Titles of a transport stream and of a program stream go through the sequence to clips that
// libbluray lists with MPEG-2 video and AC-3 audio.
TEST(DiscAuthor, TransportAndProgramStreamTitles) {
    std::string ts = muxtest::Fixture("mpeg2-ac3.ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() +
                                                          "' -map 0 -map 1 -c copy -f mpegts {out}");
    std::string vob = muxtest::Fixture("mpeg2-ac3.vob", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() +
                                                            "' -map 0 -map 1 -c copy -f dvd {out}");
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    job->Title_Count = 2;
    muxtest::SetPath(job->Title[0].Video_File, ts);
    muxtest::SetPath(job->Title[1].Video_File, vob);
    job->PlayList_Count = 2;
    for (int t = 0; t < 2; ++t) {
        job->Title[t].Option_Video_Aspect_Ratio = 3;
        job->Title[t].Audio_Language_Code[0] = 0x656E67;
        job->PlayList[t].PlayItem_Count = 1;
        job->PlayList[t].PlayItem[0].PlayItem_Link_Title_No = std::uint16_t(t);
        job->PlayList[t].PlayItem[0].Connection_Condition = 1;
    }
    job->MovieObj_Count = 1;
    int r = authortest::AuthorWithLog(*job);
    ASSERT_EQ(r, 0) << testutil::ReadFile(dir / "disc/LogFile.txt");
    EXPECT_FALSE(std::filesystem::exists(dir / "disc/VID.ES"));
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + (dir / "disc") + "'").text;
    EXPECT_NE(titles.find("playlist=00000"), std::string::npos) << titles;
    EXPECT_NE(titles.find("playlist=00001"), std::string::npos) << titles;
    std::size_t video = titles.find("video[0] pid=0x1011 coding_type=0x02"), audio = titles.find("audio[0] pid=0x1100 coding_type=0x81");
    EXPECT_NE(video, std::string::npos) << titles;
    EXPECT_NE(audio, std::string::npos) << titles;
    EXPECT_NE(titles.find("video[0]", video + 1), std::string::npos) << titles;
}

namespace {

// One PMT packet on PID 0x100: PCR on 0x1011, then the given (type, pid, descriptors) streams.
std::vector<std::uint8_t> PmtPacket(const std::vector<std::tuple<std::uint8_t, int, std::string>>& streams) {
    std::vector<std::uint8_t> s = {0x02, 0, 0, 0x00, 0x01, 0xC1, 0x00, 0x00, 0xF0 | 0x10, 0x11, 0xF0, 0x00};
    for (const auto& [type, pid, desc] : streams) {
        s.push_back(type);
        s.push_back(std::uint8_t(0xE0 | pid >> 8));
        s.push_back(std::uint8_t(pid));
        s.push_back(std::uint8_t(0xF0 | desc.size() >> 8));
        s.push_back(std::uint8_t(desc.size()));
        s.insert(s.end(), desc.begin(), desc.end());
    }
    std::size_t length = s.size() - 3 + 4;
    s[1] = std::uint8_t(0xB0 | length >> 8);
    s[2] = std::uint8_t(length);
    std::uint32_t crc = Crc32Mpeg(s);
    for (int k = 3; k >= 0; --k)
        s.push_back(std::uint8_t(crc >> (8 * k)));
    std::vector<std::uint8_t> p = {0x47, 0x41, 0x00, 0x10, 0x00};
    p.insert(p.end(), s.begin(), s.end());
    p.resize(188, 0xFF);
    return p;
}

} // namespace

TEST(TsProgramTables, SubtitlesTeletextAndMpegAudioAreNotAudio) {
    auto p = PmtPacket({{0x06, 0x30, std::string("\x59\x08" "eng\x10\x00\x01\x00\x01", 10)},
                        {0x06, 0x31, std::string("\x56\x05" "deu\x09\x00", 7)},
                        {0x03, 0x32, ""},
                        {0x02, 0x40, ""},
                        {0x06, 0x33, std::string("\x6A\x01\x00", 3)}});
    TsProgramPids pids;
    ASSERT_TRUE(ParsePmtStreams(p, 0x100, 0x02, pids));
    EXPECT_EQ(pids.video, 0x40);
    EXPECT_EQ(pids.audio, 0x33);
    EXPECT_EQ(pids.pcr, 0x1011);
    p[30] ^= 1; // a damaged section is not read
    TsProgramPids bad;
    EXPECT_FALSE(ParsePmtStreams(p, 0x100, 0x02, bad));
}

TEST(TsProgramTables, AdaptationFieldLengthIsBounded) {
    std::array<std::uint8_t, 188> p{};
    p[0] = 0x47;
    p[3] = 0x30;
    p[4] = 183; // longer than the packet allows with a payload
    EXPECT_EQ(TsPayloadOffset(p), -1);
    p[4] = 7;
    EXPECT_EQ(TsPayloadOffset(p), 12);
    p[3] = 0x20; // adaptation field only
    EXPECT_EQ(TsPayloadOffset(p), -1);
    p[3] = 0x10;
    EXPECT_EQ(TsPayloadOffset(p), 4);
}

// An AVC transport stream (kind 40) through the sequence: the clip decodes to the same pictures.
TEST(DiscAuthor, AvcTransportStreamTitle) {
    std::string ts = muxtest::Fixture(
        "avc1080p-ac3.ts", "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -i '" + Ac3() +
                               "' -map 0 -map 1 -t 1 -c:v libx264 -preset veryfast -profile:v high -level 4.1 -pix_fmt yuv420p "
                               "-x264-params \"aud=1:bluray-compat=1:keyint=12:bframes=2:nal-hrd=vbr:vbv-maxrate=40000:"
                               "vbv-bufsize=30000\" -c:a copy -f mpegts {out}");
    testutil::TempDir dir;
    auto job = muxtest::MakeJob(dir / "disc");
    muxtest::SetPath(job->Title[0].Video_File, ts);
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    job->MovieObj_Count = 1;
    job->PlayList_Count = 1;
    job->PlayList[0].PlayItem_Count = 1;
    job->PlayList[0].PlayItem[0].Connection_Condition = 1;
    int r = authortest::AuthorWithLog(*job);
    ASSERT_EQ(r, 0) << testutil::ReadFile(dir / "disc/LogFile.txt");
    auto frames = [](const std::string& f, const std::string& map) {
        return testutil::Run("ffmpeg -v error -i '" + f + "' -map " + map + " -f framemd5 - 2>/dev/null | grep -v '^#' | "
                             "awk -F, '{print $NF}'").text;
    };
    std::string a = frames(ts, "0:v"), b = frames(muxtest::ClipOf(dir / "disc"), "0:v");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + (dir / "disc") + "'").text;
    EXPECT_NE(titles.find("video[0] pid=0x1011 coding_type=0x1b format=6 rate=1"), std::string::npos) << titles;
    EXPECT_NE(titles.find("audio[0] pid=0x1100 coding_type=0x81"), std::string::npos) << titles;
}

// A second audio track is left out, but never silently: the log names its PID or stream id and
// its coding (ffprobe tells which PID the second track has).
TEST(Demuxers, StreamsLeftOutAreNamedInTheLog) {
    std::string ts = muxtest::Fixture("mpeg2-2ac3.ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" +
                                                           Ac3() + "' -i '" + Ac3b() + "' -map 0 -map 1 -map 2 -c copy -f mpegts {out}");
    std::string vob = muxtest::Fixture("mpeg2-2ac3.vob", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + Mpeg2() + "' -i '" + Ac3() +
                                                             "' -i '" + Ac3b() + "' -map 0 -map 1 -map 2 -c copy -f dvd {out}");
    std::string second = testutil::Run("ffprobe -v error -select_streams a:1 -show_entries stream=id -of csv=p=0 '" + ts + "'").text;
    ASSERT_EQ(second.rfind("0x", 0), 0u) << second;
    char want[80];
    std::snprintf(want, sizeof want, "\t[INFO] Stream PID 0x%04X (AC-3 audio) is not used\r\n", unsigned(std::stoul(second, nullptr, 16)));

    struct Case {
        const char* name;
        std::function<int(CWorker&, const std::string&)> run;
        std::string line;
    };
    const Case cases[] = {
        {"transport stream",
         [&](CWorker& w, const std::string& folder) {
             CTsDemuxer d;
             static_cast<CWorker&>(d) = w;
             bool audio = false;
             return d.Run(ts, folder, 0x02, audio);
         },
         want},
        {"program stream",
         [&](CWorker& w, const std::string& folder) {
             CPsDemuxer d;
             static_cast<CWorker&>(d) = w;
             bool audio = false;
             return d.Run(vob, folder, audio);
         },
         "\t[INFO] Substream 0x81 of stream id 0xBD (AC-3 audio) is not used\r\n"},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        LogFile log;
        ASSERT_TRUE(log.Open(dir / "LogFile.txt"));
        CWorker w;
        w.m_pLog = &log;
        ASSERT_EQ(c.run(w, dir.Path()), 0) << c.name;
        log.Close();
        std::string text = testutil::ReadFile(dir / "LogFile.txt");
        EXPECT_NE(text.find(c.line), std::string::npos) << c.name << "\n" << text;
        EXPECT_TRUE(Same(AudioEsPath(dir.Path()), Ac3())) << c.name;
    }
}
