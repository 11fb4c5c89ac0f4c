// The WAV chunk walk: where the PCM lies, what the format says, and damaged headers refused.
#include "WavLayout.h"
#include "CdTrackPlan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace discengines;

namespace {

std::string Le32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

std::string Fmt(std::uint16_t tag, std::uint16_t ch, std::uint32_t rate, std::uint16_t bits) {
    const std::uint16_t align = std::uint16_t(ch * bits / 8);
    return "fmt " + Le32(16) + Le16(tag) + Le16(ch) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(std::uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

std::optional<WavLayout> Parse(const std::string& bytes, std::string& reason) {
    auto read = [&](std::uint64_t offset, void* out, std::size_t size) {
        if (offset > bytes.size() || size > bytes.size() - offset)
            return false;
        std::memcpy(out, bytes.data() + offset, size);
        return true;
    };
    return ParseWavLayout(read, bytes.size(), reason);
}

} // namespace

TEST(WavLayout, ChunksAreFoundWhereTheyLie) {
    const std::string pcm(400, '\x11');
    struct Case {
        const char* name;
        std::string file;
        std::uint64_t offset;
        std::uint64_t size;
        bool cd;
    } cases[] = {
        {"plain", Riff(Fmt(1, 2, 44100, 16) + "data" + Le32(400) + pcm), 44, 400, true},
        {"list chunk first, odd size padded", Riff("LIST" + Le32(3) + "abc" + std::string(1, '\0') + Fmt(1, 2, 44100, 16) + "data" + Le32(400) + pcm), 56, 400, true},
        {"size past the end is cut at the end", Riff(Fmt(1, 2, 44100, 16) + "data" + Le32(100000) + pcm), 44, 400, true},
        {"unset size runs to the end", Riff(Fmt(1, 2, 44100, 16) + "data" + Le32(0xFFFFFFFF) + pcm), 44, 400, true},
        {"22.05 kHz", Riff(Fmt(1, 2, 22050, 16) + "data" + Le32(400) + pcm), 44, 400, false},
        {"mono", Riff(Fmt(1, 1, 44100, 16) + "data" + Le32(400) + pcm), 44, 400, false},
        {"8 bits", Riff(Fmt(1, 2, 44100, 8) + "data" + Le32(400) + pcm), 44, 400, false},
        {"float", Riff(Fmt(3, 2, 44100, 16) + "data" + Le32(400) + pcm), 44, 400, false},
    };
    for (const Case& c : cases) {
        std::string reason;
        auto layout = Parse(c.file, reason);
        ASSERT_TRUE(layout) << c.name << ": " << reason;
        EXPECT_EQ(layout->dataOffset, c.offset) << c.name;
        EXPECT_EQ(layout->dataSize, c.size) << c.name;
        EXPECT_EQ(IsCdAudio(*layout), c.cd) << c.name;
    }
}

TEST(WavLayout, DamagedHeadersAreRefused) {
    const std::string cases[] = {
        "",
        "RIFF",
        "RIFX" + Le32(4) + "WAVE",
        "RIFF" + Le32(4) + "AVI ",
        Riff("data" + Le32(4) + "abcd"),                       // data before fmt
        Riff(Fmt(1, 2, 44100, 16)),                            // no data
        Riff("fmt " + Le32(8) + "12345678" + "data" + Le32(0)), // short fmt
        Riff("fmt " + Le32(16) + "1234"),                      // fmt cut by the end of the file
        Riff("JUNK" + Le32(0xFFFFFFF0) + "x"),                 // chunk past the end
    };
    for (const std::string& file : cases) {
        std::string reason;
        EXPECT_FALSE(Parse(file, reason)) << file.size();
        EXPECT_FALSE(reason.empty());
    }
}

TEST(CdTrackPlan, ShortTracksArePaddedToFourSecondsAndWholeSectors) {
    struct Case {
        std::uint64_t pcm;
        std::uint64_t sectors;
    } cases[] = {{0, 300}, {176400 * 4 - 1, 300}, {176400 * 5, 375}, {176400 * 6, 450}, {176400 * 5 + 1, 376}};
    for (const Case& c : cases)
        EXPECT_EQ(CdTrackSectors(c.pcm), c.sectors) << c.pcm;
}

TEST(CdTrackPlan, CueTimesAreMinutesSecondsFrames) {
    EXPECT_EQ(CueTime(0), "00:00:00");
    EXPECT_EQ(CueTime(375), "00:05:00");
    EXPECT_EQ(CueTime(4500 + 74), "01:00:74");
}

TEST(CdTrackPlan, EmptyAndOverfullListsAreRefused) {
    std::vector<CdTrack> tracks;
    EXPECT_FALSE(PlanCdTracks({}, tracks).empty());
    EXPECT_NE(PlanCdTracks(std::vector<std::string>(100, "/nonexistent.wav"), tracks).find("99"), std::string::npos);
    const std::string missing = PlanCdTracks({"/nonexistent/a.wav"}, tracks);
    EXPECT_NE(missing.find("/nonexistent/a.wav"), std::string::npos);
}
