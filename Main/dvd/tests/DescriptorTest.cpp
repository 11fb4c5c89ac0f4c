// Title descriptors: the sample text, round trips of every field (64-bit positions, values with
// "&", "=", "%" and non-ASCII characters), repeated and unknown keys, malformed pieces.
#include "dvd/TitleDescriptor.h"
#include "dvd/TitleInfo.h"
#include "dvd/TitleSetInfo.h"

#include <gtest/gtest.h>

namespace {

using dvd::CSectorRange;
using dvd::CTitleInfo;

TEST(Descriptor, ReadsTheSample) {
    CTitleInfo t(std::string_view("vobfile=D:\\VIDEO_TS\\VTS_02_?.VOB&range=10,20&range=30,40&audio=1&subtitles=-1"
                                  "&starttime=-1&stoptime=-1&duration=75"));
    EXPECT_EQ(t.vobFilePattern, "D:\\VIDEO_TS\\VTS_02_?.VOB");
    EXPECT_EQ(t.ranges, (std::vector<CSectorRange>{{10, 20}, {30, 40}}));
    EXPECT_EQ(t.audioIndex, 1);
    EXPECT_EQ(t.subtitleIndex, -1);
    EXPECT_EQ(t.startPosition, -1);
    EXPECT_EQ(t.stopPosition, -1);
    EXPECT_EQ(t.duration, 75);
    EXPECT_EQ(t.titleSet, nullptr);
    EXPECT_EQ(t.SelectedAudioStreamId(), -1);
    EXPECT_EQ(t.SelectedSubtitleStreamId(), -1);
}

TEST(Descriptor, RoundTrips) {
    struct Case {
        const char* pattern;
        std::vector<CSectorRange> ranges;
        std::int64_t start, stop;
    };
    const Case cases[] = {
        {"/media/u/MOVIE_01/VIDEO_TS/VTS_01_?.VOB", {{0, 1085}}, -1, -1},
        {"/media/u/Tom & Jerry/VIDEO_TS/VTS_01_?.VOB", {{0, 10}, {20, 4294967295u}}, 3000000000, -1},
        {"/media/u/a=b&c=d%41/VIDEO_TS/VTS_03_?.VOB", {}, -1, 9223372036854775807},
        {"/media/u/Películas ñ 日本/VIDEO_TS/VTS_01_?.VOB", {{5, 6}}, 0, 1},
        {"/tmp/x.iso/VIDEO_TS/VTS_01_?.VOB\t\n", {{1, 2}, {3, 4}, {1, 2}}, -9223372036854775807 - 1, 42},
    };
    dvd::CTitleSetInfo set("/x/VIDEO_TS/VTS_01_0.IFO");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        CTitleInfo t(&set);
        t.vobFilePattern = c.pattern;
        t.ranges = c.ranges;
        t.startPosition = c.start;
        t.stopPosition = c.stop;
        t.audioIndex = 1;
        t.subtitleIndex = 0;
        t.duration = 5527;
        t.audioStreamIds = {0x80, 0x1C1};
        t.subtitleStreamIds = {0x21};
        std::string d = t.GetDescriptor();
        CTitleInfo back{std::string_view(d)};
        EXPECT_EQ(back.vobFilePattern, c.pattern);
        EXPECT_EQ(back.ranges, c.ranges);
        EXPECT_EQ(back.startPosition, c.start);
        EXPECT_EQ(back.stopPosition, c.stop);
        EXPECT_EQ(back.audioIndex, 1);
        EXPECT_EQ(back.subtitleIndex, 0);
        EXPECT_EQ(back.duration, 5527);
        EXPECT_EQ(back.SelectedAudioStreamId(), 0x1C1);
        EXPECT_EQ(back.SelectedSubtitleStreamId(), 0x21);
        EXPECT_EQ(back.GetDescriptor(), d);
    }
}

TEST(Descriptor, KeepsTheKeyOrderAndEncodesOnlyWhatItMust) {
    dvd::CTitleSetInfo set("/m/A&B/VIDEO_TS/VTS_01_0.IFO");
    CTitleInfo t(&set);
    t.ranges = {{0, 284}};
    t.duration = 3;
    EXPECT_EQ(t.GetDescriptor(), "vobfile=/m/A%26B/VIDEO_TS/VTS_01_?.VOB&range=0,284&audio=0&subtitles=-1"
                                 "&starttime=-1&stoptime=-1&duration=3&audioid=-1&subtitleid=-1");
    EXPECT_EQ(dvd::EncodeDescriptorValue("a=b%c&d é"), "a%3Db%25c%26d %C3%A9");
    EXPECT_EQ(dvd::DecodeDescriptorValue("100%"), "100%");
    EXPECT_EQ(dvd::DecodeDescriptorValue("%4"), "%4");
    EXPECT_EQ(dvd::DecodeDescriptorValue("%zz%41%6a"), "%zzAj");
}

TEST(Descriptor, RepeatedUnknownAndMalformedPieces) {
    struct Case {
        const char* text;
        std::vector<CSectorRange> ranges;
        int audio;
        std::int64_t start;
        std::int32_t duration;
        const char* pattern;
    };
    const Case cases[] = {
        {"", {}, 0, -1, 0, ""},
        {"&&&", {}, 0, -1, 0, ""},
        {"audio=1&audio=2&duration=7&duration=8", {}, 2, -1, 8, ""},
        {"Audio=3&audio&color=red&=5", {}, 0, -1, 0, ""},
        {"audio=x&audio=1x&audio= 1&audio=99999999999&duration=", {}, 0, -1, 0, ""},
        {"range=1,2&range=5&range=3,3&range=9,4&range=-1,5&range=1,4294967296&range=7,8", {{1, 2}, {7, 8}}, 0, -1, 0, ""},
        {"starttime=3000000000&starttime=x", {}, 0, 3000000000, 0, ""},
        {"vobfile=a=b&vobfile=c", {}, 0, -1, 0, "c"},
        {"vobfile=x%3Dy=z", {}, 0, -1, 0, "x=y=z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CTitleInfo t{std::string_view(c.text)};
        EXPECT_EQ(t.ranges, c.ranges);
        EXPECT_EQ(t.audioIndex, c.audio);
        EXPECT_EQ(t.subtitleIndex, 0);
        EXPECT_EQ(t.startPosition, c.start);
        EXPECT_EQ(t.stopPosition, -1);
        EXPECT_EQ(t.duration, c.duration);
        EXPECT_EQ(t.vobFilePattern, c.pattern);
    }
}

} // namespace
