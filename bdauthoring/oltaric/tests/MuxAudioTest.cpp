// Audio-only clips of every input format the packetizer reads, checked with ffmpeg (decoding,
// bit-exact payloads or samples, channel layout, time stamps), libbluray (bdcheck clpi) and the
// clip checker of the tests; and the probe's and the builders' failures.
#include "AudioClipBuilder.h"
#include "AudioProbe.h"
#include "LogFile.h"

#include "MuxTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace oltaric;

namespace {

std::string Tones(int channels, const std::string& layout, int rate, double seconds) {
    std::string expr;
    for (int k = 0; k < channels; ++k)
        expr += (k ? "|" : "") + std::string("0.3*sin(") + std::to_string(200 + 110 * k) + "*2*PI*t)";
    return "ffmpeg -v error -y -f lavfi -i \"aevalsrc=" + expr + ":s=" + std::to_string(rate) + ":c=" + layout +
           ":d=" + std::to_string(seconds) + "\"";
}

struct AudioCase {
    const char* name;
    std::string fixture;
    std::string command;
    int coding, sampling, presentation, source;
    const char* pcm;    // sample format to compare decoded samples in, or nullptr for a bit-exact payload
    const char* layout; // channel layout ffprobe must report, or nullptr
    int ptsStep;
    std::string payloadFixture = ""; // the bytes the payload must equal, when not the input itself
};

std::string DtsCommand() { return Tones(2, "stereo", 48000, 2) + " -c:a dca -strict -2 -b:a 1509k -f dts {out}"; }

// An LPCM elementary stream: 4-byte block headers, samples with each byte pair swapped.
std::string LpcmEs() {
    std::string raw = muxtest::Fixture("tone-s24be-2ch.raw", Tones(2, "stereo", 48000, 2) + " -f s24be {out}");
    std::string path = muxtest::DataDir() + "/tone.lpcm";
    if (!std::filesystem::exists(path)) {
        std::string in = testutil::ReadFile(raw), out;
        for (std::size_t at = 0; at + 1440 <= in.size(); at += 1440) {
            out += std::string("\x05\xA0\x31\xC0", 4);
            std::string block = in.substr(at, 1440);
            for (std::size_t i = 0; i + 1 < block.size(); i += 2)
                std::swap(block[i], block[i + 1]);
            out += block;
        }
        std::string tmp = path + ".tmp" + std::to_string(::getpid());
        testutil::WriteFile(tmp, out);
        std::filesystem::rename(tmp, path);
    }
    return path;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            v.push_back(l);
    return v;
}

struct Built {
    int result = -1;
    std::string log;
};

Built BuildAudioOnly(const testutil::TempDir& dir, const std::string& audio, int frameRate = 1) {
    auto job = muxtest::MakeJob(dir.Path());
    muxtest::SetPath(job->Title[0].Audio_File[0], audio);
    job->Title[0].Option_TV_System = 4;
    job->Title[0].Option_Video_Format = 6;
    job->Title[0].Option_Video_Frame_Rate = std::uint8_t(frameRate);
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    LogFile log;
    std::string logPath = dir.Path() + "/LogFile.txt";
    log.Open(logPath);
    CAudioClipBuilder b;
    b.m_pLog = &log;
    auto info = std::make_unique<ClipProgramInfo>();
    Built out;
    out.result = b.Build(0, *job, *info);
    log.Close();
    out.log = testutil::ReadFile(logPath);
    return out;
}

class AudioClip : public ::testing::TestWithParam<AudioCase> {};

} // namespace

TEST_P(AudioClip, ProbesPacketizesAndPlaysBack) {
    const AudioCase& c = GetParam();
    if (!c.payloadFixture.empty()) // DTS in WAV is made from the raw DTS fixture
        muxtest::Fixture(c.payloadFixture, DtsCommand());
    std::string input = c.fixture == "tone.lpcm" ? LpcmEs() : muxtest::Fixture(c.fixture, c.command);
    ASSERT_TRUE(std::filesystem::exists(input));

    std::string head = testutil::ReadFile(input).substr(0, 163936);
    ClipProgramInfo info{};
    EXPECT_EQ(ProbeAudioFormat({reinterpret_cast<const std::uint8_t*>(head.data()), head.size()}, info), c.coding);
    EXPECT_EQ(info.ProbedSamplingCode[0], c.sampling);
    EXPECT_EQ(info.ProbedPresentationType[0], c.presentation);
    EXPECT_EQ(info.AudioSourceFormat, c.source);

    testutil::TempDir dir;
    Built b = BuildAudioOnly(dir, input);
    ASSERT_EQ(b.result, 0) << b.log;
    std::string clip = muxtest::ClipOf(dir.Path());
    EXPECT_EQ(testutil::Run("ffmpeg -v error -xerror -i '" + clip + "' -map 0 -f null - 2>&1").text, "");
    if (c.pcm) {
        std::string a = testutil::Run("ffmpeg -v error -i '" + input + "' -f " + c.pcm + " - 2>/dev/null").text;
        std::string d = testutil::Run("ffmpeg -v error -i '" + clip + "' -map 0:a -f " + c.pcm + " - 2>/dev/null").text;
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == d) << a.size() << " vs " << d.size();
    } else if (c.source == kAudioSourceLpcmEs) {
        // the samples the elementary stream was made from, in whole blocks
        std::string raw = testutil::ReadFile(muxtest::DataDir() + "/tone-s24be-2ch.raw");
        raw.resize(raw.size() / 1440 * 1440);
        std::string d = testutil::Run("ffmpeg -v error -i '" + clip + "' -map 0:a -f s24be - 2>/dev/null").text;
        EXPECT_TRUE(d == raw) << d.size() << " vs " << raw.size();
    } else {
        testutil::Run("ffmpeg -v error -y -i '" + clip + "' -map 0:a -c copy -f data '" + dir.Path() + "/a.out'");
        std::string want = testutil::ReadFile(c.payloadFixture.empty() ? input : muxtest::DataDir() + "/" + c.payloadFixture);
        EXPECT_TRUE(testutil::ReadFile(dir.Path() + "/a.out") == want);
    }
    if (c.layout) {
        auto layouts = Lines(testutil::Run(
            "ffprobe -v error -select_streams a:0 -show_entries stream=channel_layout -of csv=p=0 '" + clip + "'").text);
        ASSERT_FALSE(layouts.empty());
        EXPECT_EQ(layouts[0], c.layout);
    }
    auto pts = Lines(testutil::Run("ffprobe -v error -select_streams a:0 -show_entries packet=pts -of csv=p=0 '" + clip + "'").text);
    ASSERT_GT(pts.size(), 2u);
    EXPECT_EQ(std::stoll(pts[0]), 1048560);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        EXPECT_EQ(std::stoll(pts[i]) - std::stoll(pts[i - 1]), c.ptsStep) << i;

    auto check = muxtest::CheckClip(clip);
    EXPECT_TRUE(check.syncOk);
    EXPECT_TRUE(check.atsMonotonic);
    EXPECT_TRUE(check.pcrOffsetConstant);
    EXPECT_LE(check.maxPcrGap, 2700000u);
    EXPECT_EQ(check.packets % 32, 0u);
    EXPECT_LE(check.peakBitsPerSecond, 48.1e6);
    EXPECT_EQ(check.audioLate, 0u);

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + muxtest::ClpiOf(dir.Path()) + "'").text;
    char want[64];
    std::snprintf(want, sizeof want, "stream[0] pid=0x1100 coding_type=0x%02x", c.coding);
    EXPECT_NE(clpi.find(want), std::string::npos) << clpi.substr(0, 600);
    EXPECT_NE(clpi.find("ep_pid=0x1100\nep_stream_type=3\n"), std::string::npos);
    EXPECT_NE(clpi.find("start_time=524280\n"), std::string::npos); // 45 kHz
    EXPECT_EQ(clpi.find("num_ep_fine=0\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/AUD.MPG"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/00000.EP"));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClip,
    ::testing::Values(
        AudioCase{"Ac3Stereo", "ac3-20.ac3", Tones(2, "stereo", 48000, 2) + " -c:a ac3 -b:a 192k -f ac3 {out}", 0x81, 1, 3, 0, nullptr, nullptr, 2880},
        AudioCase{"Ac3Surround", "ac3-51.ac3", Tones(6, "5.1", 48000, 2) + " -c:a ac3 -b:a 640k -f ac3 {out}", 0x81, 1, 6, 0, nullptr, nullptr, 2880},
        AudioCase{"Eac3", "eac3.eac3", Tones(6, "5.1", 48000, 2) + " -c:a eac3 -b:a 768k -f eac3 {out}", 0x84, 1, 6, 0, nullptr, nullptr, 2880},
        AudioCase{"Dts", "dts.dts", DtsCommand(), 0x82, 1, 3, 40, nullptr, nullptr, 960},
        AudioCase{"DtsInWav", "dts.wav",
                  "sh -c 'test -s " + muxtest::DataDir() + "/dts.dts && dd if=" + muxtest::DataDir() +
                      "/dts.dts of={out}.swab conv=swab status=none && ffmpeg -v error -y -f s16le -ar 48000 -ac 2 -i {out}.swab -c:a copy -f wav {out} && rm -f {out}.swab'",
                  0x82, 1, 3, 41, nullptr, nullptr, 960, "dts.dts"},
        AudioCase{"Wav16Stereo48k", "w16-48-2.wav", Tones(2, "stereo", 48000, 2) + " -c:a pcm_s16le -f wav {out}", 0x80, 1, 3, 11, "s16le", "stereo", 450},
        AudioCase{"Wav24Surround96k", "w24-96-6.wav", Tones(6, "5.1", 96000, 1) + " -c:a pcm_s24le -f wav {out}", 0x80, 4, 6, 11, "s32le", "5.1(side)", 450},
        AudioCase{"Wav24Stereo192k", "w24-192-2.wav", Tones(2, "stereo", 192000, 1) + " -c:a pcm_s24le -f wav {out}", 0x80, 5, 3, 11, "s32le", "stereo", 450},
        AudioCase{"Wav24Surround192k", "w24-192-6.wav", Tones(6, "5.1", 192000, 1) + " -c:a pcm_s24le -f wav {out}", 0x80, 5, 6, 11, "s32le", "5.1(side)", 450},
        AudioCase{"Wav16Eight48k", "w16-48-8.wav", Tones(8, "7.1", 48000, 1) + " -c:a pcm_s16le -f wav {out}", 0x80, 1, 6, 11, "s16le", "7.1", 450},
        AudioCase{"Aiff16Stereo", "a16-48-2.aiff", Tones(2, "stereo", 48000, 2) + " -c:a pcm_s16be -f aiff {out}", 0x80, 1, 3, 12, "s16le", "stereo", 450},
        AudioCase{"Aiff24Surround", "a24-48-6.aiff", Tones(6, "5.1", 48000, 1) + " -c:a pcm_s24be -f aiff {out}", 0x80, 1, 6, 12, "s32le", "5.1(side)", 450},
        AudioCase{"LpcmElementary", "tone.lpcm", "", 0x80, 1, 3, 10, nullptr, nullptr, 450}),
    [](const auto& info) { return std::string(info.param.name); });
