// Row captions: play lengths cut to whole seconds, dates as the system's `date` prints them,
// and the exact texts of each kind of row.
#include "TestFolder.h"

#include "medialist/MediaCaption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace medialist {

TEST(MediaCaption, DurationIsMinutesAndWholeSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {125.9, "2:05"}, {0.0, "0:00"},    {59.999, "0:59"}, {60.0, "1:00"}, {3600.0, "60:00"}, {5999.5, "99:59"},
        {-3.0, "0:00"},  {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"}, {1e300, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(MediaCaption, DateIsTheLocalDayAsDatePrintsIt) {
    for (long long t : {1000000000LL, 1776074400LL, 946684799LL, 4102444800LL}) {
        const std::string expected = test::Shell("date -d @" + std::to_string(t) + " +%d.%m.%Y");
        EXPECT_EQ(FormatDate(t), expected) << t;
    }
    EXPECT_EQ(FormatDate(0), "00.00.0000");
}

TEST(MediaCaption, TextsOfEachRowKind) {
    const long long t = 1000000000;
    const std::string date = FormatDate(t);
    EXPECT_EQ(FolderCaption("x"), "x\nCarpeta");
    EXPECT_EQ(ReadingCaption("a.MP4", t), "a.MP4\nLeyendo información del archivo...\nFecha:\t" + date);
    EXPECT_EQ(UnknownFormatCaption("a.MP4", t), "a.MP4\nFormato desconocido\nFecha:\t" + date);
    EXPECT_EQ(VideoCaption("v.mp4", 125.9, 320, 240, t),
              "v.mp4\nDuración:\t2:05\nResolución:\t320 x 240\nFecha:\t" + date);
    EXPECT_EQ(AudioCaption("s.wav", 4.0, 44100, 2, 16, t),
              "s.wav\nDuración:\t0:04\nFormato:\t44100 Hz, 2 canales y 16 bits\nFecha:\t" + date);
}

} // namespace medialist
