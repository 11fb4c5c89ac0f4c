// The subtitle builder on its own (SUB.MPG read back through IntermediatePacketReader) and in
// whole jobs: the title's clip read by FFmpeg (hdmv_pgs_subtitle frames, the subtitles rendered
// with overlay and compared with their pictures) and libbluray; refused scripts leave no disc.
#include "AuthorSupport.h"
#include "SubtitleFixtures.h"
#include "CommandAssembler.h"
#include "DiscAuthor.h"
#include "IntermediatePacketReader.h"
#include "LogFile.h"
#include "MuxTestSupport.h"
#include "PgStreamBuilder.h"
#include "PgStreamStep.h"
#include "SourcePacket.h"
#include "StatusCodes.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <sstream>

using namespace oltaric;
using namespace subtitletest;

namespace {

StepRun BuildSubtitles(const AuthoringJob& job, std::uint32_t startPts, int rateCode = 1) {
    return WithWorker(job.BDFolder, [&](const CWorker& w) {
        return RunPgStreamBuilder(w, job, 0, 1920, 1080, startPts, rateCode);
    });
}

struct Record {
    std::uint64_t time;
    std::array<std::uint8_t, TS_PACKET_SIZE> packet;
};

std::vector<Record> ReadSub(const std::string& folder) {
    IntermediatePacketReader r;
    std::vector<Record> out;
    if (!r.Open(SubtitleIntermediatePath(folder)))
        return out;
    Record rec;
    while (r.Next(rec.packet, rec.time))
        out.push_back(rec);
    return out;
}

// The PES time stamps of a packet that starts a segment: (PTS, DTS or -1).
std::pair<long long, long long> Stamps(const std::array<std::uint8_t, TS_PACKET_SIZE>& p) {
    std::size_t at = (p[3] & 0x20) ? 5u + p[4] : 4u;
    auto read = [&](std::size_t o) {
        return (static_cast<long long>((p[o] >> 1) & 7) << 30) | (static_cast<long long>(p[o + 1]) << 22) |
               (static_cast<long long>(p[o + 2] >> 1) << 15) | (static_cast<long long>(p[o + 3]) << 7) | (p[o + 4] >> 1);
    };
    long long pts = read(at + 9);
    long long dts = (p[at + 7] & 0x40) ? read(at + 14) : -1;
    return {pts, dts};
}

TEST(PgBuilder, ArrivalTimesPastThirtyBitsComeBackUnchanged) {
    testutil::TempDir dir;
    auto job = ScriptJob(dir, "subtitle file mark%255\r\n00:00:40:000&00:00:41:000&0%" + Sub1() +
                                  "\r\n00:00:42:222&00:00:43:000&2%" + Sub3() + "\r\nEND\r\n");
    // 40 s and 42.222 s from 0: 3,600,000 and 3,800,000 ticks (3,799,980 exactly)
    StepRun run = BuildSubtitles(*job, 0);
    ASSERT_EQ(run.result, 0) << run.log;
    EXPECT_TRUE(run.statuses.count(1760) && run.statuses.count(1762));
    auto recs = ReadSub(job->BDFolder);
    ASSERT_GT(recs.size(), 8u);
    EXPECT_EQ(recs.front().time, 3600000ull * 300 - 12000000); // 1,068,000,000 < 2^30
    EXPECT_LT(recs.front().time, 1ull << 30);
    std::size_t second = 0;
    long long pts = 0;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        if (recs[i].packet[1] & 0x40) {
            std::size_t at = (recs[i].packet[3] & 0x20) ? 5u + recs[i].packet[4] : 4u;
            // a packet mostly stuffing has no room for the stamps and the segment type after the header
            const std::size_t type = at + 3 + 1 + 2 + 2 + 1 + 5 + 5;
            if (type >= recs[i].packet.size())
                continue;
            auto s = Stamps(recs[i].packet);
            if (recs[i].packet[type] == 0x16 && s.first == 3799980) {
                second = i;
                pts = s.first;
                break;
            }
        }
    }
    ASSERT_NE(second, 0u);
    EXPECT_EQ(pts, 3799980);
    EXPECT_EQ(recs[second].time, 3799980ull * 300 - 12000000); // above 2^30
    EXPECT_GT(recs[second].time, 1ull << 30);
    for (std::size_t i = 1; i < recs.size(); ++i) {
        EXPECT_GE(recs[i].time, recs[i - 1].time + 846) << i;
        EXPECT_EQ(recs[i].packet[0], 0x47);
        EXPECT_EQ(((recs[i].packet[1] & 0x1F) << 8) | recs[i].packet[2], PID_PG);
        EXPECT_EQ(recs[i].packet[3] & 0x0F, i & 0x0F) << "continuity";
    }
}

TEST(PgBuilder, DecodeStampsOneFramePeriodTimesFiveEarly) {
    testutil::TempDir dir;
    auto job = ScriptJob(dir, "subtitle file mark%0\n00:00:01:500&00:00:03:000&0%" + Sub1() + "\n");
    StepRun run = BuildSubtitles(*job, 0, 1);
    ASSERT_EQ(run.result, 0) << run.log;
    auto recs = ReadSub(job->BDFolder);
    ASSERT_FALSE(recs.empty());
    auto [pts, dts] = Stamps(recs.front().packet);
    EXPECT_EQ(pts, 135000);
    EXPECT_EQ(pts - dts, 18765);
}

TEST(PgBuilder, MarkerAndEndOnlyGiveNoPackets) {
    testutil::TempDir dir;
    auto job = ScriptJob(dir, "Subtitle File Mark%0\r\nEND\r\n");
    StepRun run = BuildSubtitles(*job, 1048560);
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.statuses.count(1762));
    EXPECT_TRUE(ReadSub(job->BDFolder).empty());
}

struct Refusal {
    const char* name;
    std::string (*script)();
    std::uintptr_t status;
};

const Refusal kRefusals[] = {
    {"NoMarker", [] { return std::string("subtitles\n00:00:01:000&00:00:02:000&0%") + Sub1() + "\n"; }, 4927},
    {"BadTime", [] { return std::string("subtitle file mark%0\n00:00001:000&00:00:02:000&0%") + Sub1() + "\n"; }, 4929},
    {"PictureMissing", [] { return std::string("subtitle file mark%0\n00:00:01:000&00:00:02:000&0%/nonexistent/x.bmp\n"); },
     4925},
    {"PictureTooWide", [] { return std::string("subtitle file mark%0\n00:00:01:000&00:00:02:000&0%") + Wide() + "\n"; },
     4911},
    {"NotABitmap", [] { return std::string("subtitle file mark%0\n00:00:01:000&00:00:02:000&0%/etc/hostname\n"); }, 3902},
    {"Overlapping", [] {
         return std::string("subtitle file mark%0\n00:00:01:000&00:00:03:000&0%") + Sub1() +
                "\n00:00:02:000&00:00:04:000&0%" + Sub2() + "\n";
     }, 4929},
};

TEST(PgBuilder, RefusedScriptsLeaveNoSubtitleFile) {
    for (const Refusal& c : kRefusals) {
        testutil::TempDir dir;
        // a good first subtitle, so that a late failure has something to leave behind
        auto job = ScriptJob(dir, c.script());
        StepRun run = BuildSubtitles(*job, 1048560);
        EXPECT_EQ(run.result, -1) << c.name;
        EXPECT_TRUE(run.statuses.count(c.status)) << c.name << "\n" << run.log;
        EXPECT_FALSE(std::filesystem::exists(SubtitleIntermediatePath(job->BDFolder))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(SubtitleIntermediatePath(job->BDFolder) + ".part")) << c.name;
    }
}

std::string ThreeSubtitles() {
    return "subtitle file mark%255\r\n00:00:01:000&00:00:03:000&0%" + Sub1() + "\r\n00:00:04:000&00:00:06:500&1%" +
           Sub2() + "\r\n00:00:07:000&00:00:09:000&2%" + Sub3() + "\r\nEND\r\n";
}

// PSNR (all planes) of the clip's frame n with its subtitles overlaid, cut to the picture's
// place, against `picture` (0 when ffmpeg gave no figure).
double OverlaidPsnr(const std::string& clip, int n, int x, int y, const std::string& picture) {
    std::string f = "[0:v][0:s:0]overlay,select=eq(n\\," + std::to_string(n) + "),crop=600:100:" + std::to_string(x) +
                    ":" + std::to_string(y) + ",format=yuv444p[a];[1:v]scale=in_range=pc:out_range=tv:"
                    "out_color_matrix=bt601,format=yuv444p[b];[a][b]psnr";
    auto out = testutil::Run("ffmpeg -hide_banner -nostats -i '" + clip + "' -i '" + picture + "' -filter_complex \"" +
                             f + "\" -frames:v 1 -f null - 2>&1").text;
    auto at = out.find("average:");
    return at == std::string::npos ? 0 : std::atof(out.c_str() + at + 8);
}

std::string RegionHash(const std::string& clip, int n, bool overlay) {
    std::string f = std::string(overlay ? "[0:v][0:s:0]overlay," : "[0:v]") + "select=eq(n\\," + std::to_string(n) +
                    "),crop=600:100:660:900[o]";
    return testutil::Run("ffmpeg -v error -i '" + clip + "' -filter_complex \"" + f +
                         "\" -map \"[o]\" -frames:v 1 -f md5 - 2>&1").text;
}

TEST(PgTitle, SubtitlesShowAndClearAtTheirTimesAndPlaces) {
    testutil::TempDir dir;
    auto job = VideoJob(dir, ThreeSubtitles());
    ASSERT_EQ(authortest::AuthorWithLog(*job), 0);
    const std::string disc = job->BDFolder;
    const std::string clip = muxtest::ClipOf(disc);
    EXPECT_FALSE(std::filesystem::exists(disc + "/SUB.MPG"));

    std::string probe = testutil::Run("ffprobe -v error -select_streams s -show_entries stream=codec_name,id "
                                      "-of default=nw=1 '" + clip + "'").text;
    EXPECT_NE(probe.find("codec_name=hdmv_pgs_subtitle"), std::string::npos) << probe;
    EXPECT_NE(probe.find("id=0x1200"), std::string::npos) << probe;
    std::string frames = testutil::Run("ffprobe -v error -select_streams s -show_frames -show_entries "
                                       "subtitle=pts_time,num_rects -of csv=p=0 '" + clip + "'").text;
    std::vector<std::pair<double, int>> sets;
    std::istringstream lines(frames);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(',') == std::string::npos)
            continue;
        sets.emplace_back(std::atof(line.c_str()), std::atoi(line.c_str() + line.find(',') + 1));
    }
    const double base = 1048560 / 90000.0;
    const std::pair<double, int> expected[] = {{1.0, 1}, {3.0, 0}, {4.0, 1}, {6.5, 0}, {7.0, 1}, {9.0, 0}};
    ASSERT_EQ(sets.size(), 6u) << frames;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(sets[i].first, base + expected[i].first, 0.001) << frames;
        EXPECT_EQ(sets[i].second, expected[i].second) << frames;
    }
    // the stream copies out as a .sup and decodes again without an error
    testutil::Run("ffmpeg -v error -y -i '" + clip + "' -map 0:s:0 -c copy '" + dir.Path() + "/x.sup'");
    auto sup = testutil::Run("ffprobe -v error -show_frames -show_entries subtitle=num_rects -of csv=p=0 '" +
                             dir.Path() + "/x.sup' 2>&1");
    EXPECT_EQ(sup.text, "1\n0\n1\n0\n1\n0\n");

    // frames at 2.0, 5.0 and 8.0 s into the video (25 pictures a second)
    EXPECT_GE(OverlaidPsnr(clip, 50, 660, 900, Sub1()), 26.0);
    EXPECT_GE(OverlaidPsnr(clip, 125, 80, 900, Sub2()), 26.0);
    EXPECT_GE(OverlaidPsnr(clip, 200, 1240, 900, Sub3()), 26.0);
    // between the first subtitle's end and the second's start the video is untouched
    EXPECT_EQ(RegionHash(clip, 87, true), RegionHash(clip, 87, false));
    EXPECT_NE(RegionHash(clip, 50, true), RegionHash(clip, 50, false));

    // libbluray's own PG decoder draws the three pictures at their places (overlay command 3)
    std::string drawn = testutil::Run(testutil::BinDir() + "/bdcheck subtitles '" + disc + "' eng 2>/dev/null").text;
    for (const char* at : {"cmd=3 x=660 y=900 w=600 h=100", "cmd=3 x=80 y=900 w=600 h=100", "cmd=3 x=1240 y=900 w=600 h=100"})
        EXPECT_NE(drawn.find(at), std::string::npos) << at << "\n" << drawn;

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(disc) + "'").text;
    EXPECT_NE(clpi.find("pid=0x1200 coding_type=0x90"), std::string::npos) << clpi;
    EXPECT_NE(clpi.find("lang=eng"), std::string::npos) << clpi;
}

struct BadJob {
    const char* name;
    std::string (*script)();
    std::uintptr_t status;
};

TEST(PgTitle, RefusedSubtitlesFailTheJobAndLeaveNoDisc) {
    const BadJob cases[] = {
        {"TooWide", [] { return "subtitle file mark%0\n00:00:01:000&00:00:02:000&0%" + Wide() + "\n"; }, 4911},
        {"NoMarker", [] { return "subtitles\n00:00:01:000&00:00:02:000&0%" + Sub1() + "\n"; }, 4927},
        {"PictureMissing", [] { return std::string("subtitle file mark%0\n00:00:01:000&00:00:02:000&0%/none/x.bmp\n"); },
         4925},
    };
    for (const BadJob& c : cases) {
        testutil::TempDir dir;
        auto job = VideoJob(dir, c.script());
        StepRun run = WithWorker(dir.Path(), [&](const CWorker& w) { return AuthorDisc(w, *job); });
        EXPECT_NE(run.result, 0) << c.name;
        EXPECT_TRUE(run.statuses.count(c.status)) << c.name << run.log;
        EXPECT_TRUE(run.statuses.count(1940)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(std::string(job->BDFolder) + "/BDMV/index.bdmv")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(muxtest::ClipOf(job->BDFolder))) << c.name;
    }
}

} // namespace
