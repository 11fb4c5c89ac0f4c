// The frame reader: the picture shown at a time (last frame starting at or before it, the first
// for an earlier time), forward decoding inside a group of pictures, a seek otherwise.
#include "FrameReader.h"

#include "EditingFixtures.h"
#include "FixtureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Colour {
    int r, g, b;
};

// The centre pixel of a 16 x 16 picture at `t` seconds.
Colour CentreAt(editing::FrameReader& reader, double t) {
    std::vector<std::uint8_t> rows(48 * 16);
    EXPECT_EQ(reader.PictureAt(REFERENCE_TIME(t * 1e7), 16, 16, rows.data()), S_OK) << t;
    const std::uint8_t* p = &rows[8 * 48 + 8 * 3];
    return {p[2], p[1], p[0]};
}

char Name(Colour c) {
    if (c.r > 200 && c.g < 60 && c.b < 60)
        return 'r';
    if (c.g > 200 && c.r < 60 && c.b < 60)
        return 'g';
    if (c.b > 200 && c.r < 60 && c.g < 60)
        return 'b';
    return '?';
}

// Decoded inline and on the reader's own decoding thread (the render engine's way), with the
// same pictures.
TEST(FrameReader, PictureShownAtEachTime) {
    for (bool ahead : {false, true})
        for (const char* name : {"rgb.mp4", "rgb-onegop.mp4"}) {
            SCOPED_TRACE(ahead ? "decoded ahead" : "decoded inline");
            codecs::FileByteSource source;
            ASSERT_EQ(source.Open(editing::test::Fixture(name)), S_OK);
            codecs::Demuxer demuxer;
            ASSERT_EQ(demuxer.Open(&source, codecs::DemuxFamily::Any), S_OK);
            editing::FrameReader reader;
            ASSERT_EQ(reader.Open(&demuxer, 0), S_OK);
            reader.SetDecodeAhead(ahead);
            struct Case {
                double t;
                char colour;
            };
            // Forwards, backwards, before the start and past the end.
            for (Case c : {Case{0.2, 'r'}, Case{0.99, 'r'}, Case{1.0, 'g'}, Case{1.5, 'g'}, Case{2.8, 'b'},
                           Case{0.5, 'r'}, Case{-1.0, 'r'}, Case{9.0, 'b'}, Case{2.01, 'b'}})
                EXPECT_EQ(Name(CentreAt(reader, c.t)), c.colour) << name << " at " << c.t;
        }
}

TEST(FrameReader, LaterTimesInTheGroupDecodeForward) {
    codecs::FileByteSource source;
    ASSERT_EQ(source.Open(editing::test::Fixture("rgb-onegop.mp4")), S_OK);
    codecs::Demuxer demuxer;
    ASSERT_EQ(demuxer.Open(&source, codecs::DemuxFamily::Any), S_OK);
    editing::FrameReader reader;
    ASSERT_EQ(reader.Open(&demuxer, 0), S_OK);
    CentreAt(reader, 0.2);
    CentreAt(reader, 1.5);
    CentreAt(reader, 2.8);
    EXPECT_EQ(reader.Seeks(), 1);
    EXPECT_LE(reader.DecodedFrames(), 75); // each frame decoded once
    CentreAt(reader, 0.2);                 // backwards: sought again
    EXPECT_EQ(reader.Seeks(), 2);
}

struct OpenReader {
    explicit OpenReader(const std::string& fixture, bool ahead) {
        EXPECT_EQ(source.Open(editing::test::Fixture(fixture)), S_OK);
        EXPECT_EQ(demuxer.Open(&source, codecs::DemuxFamily::Any), S_OK);
        EXPECT_EQ(reader.Open(&demuxer, demuxer.BestStream(AVMEDIA_TYPE_VIDEO)), S_OK);
        reader.SetDecodeAhead(ahead);
    }
    codecs::FileByteSource source;
    codecs::Demuxer demuxer;
    editing::FrameReader reader;
};

// The composition's 32-bit pictures, made inline or on the decoding thread, at the file's size and
// scaled: ffmpeg's colours for the frame (top row first, blue first, the fourth byte 0), and the
// same bytes as the 24-bit pictures of the other readers.
TEST(FrameReader, BgrxPicturesHaveTheColoursOfTheFrame) {
    const std::string file = editing::test::Fixture("bars.wmv");
    for (bool ahead : {false, true})
        for (auto [w, h] : {std::pair{320, 240}, std::pair{176, 144}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (ahead ? " decoded ahead" : " inline"));
            const std::string ffmpeg = suitetest::CommandOutput(
                "ffmpeg -nostdin -v error -ss 1.5 -i '" + file + "' -frames:v 1 -vf scale=" + std::to_string(w) +
                ":" + std::to_string(h) + ":flags=bicubic -pix_fmt bgr24 -f rawvideo -");
            ASSERT_EQ(ffmpeg.size(), std::size_t(w) * std::size_t(h) * 3);
            OpenReader bgrx("bars.wmv", ahead), bgr("bars.wmv", false);
            const std::uint32_t* pixels = nullptr;
            // Frame after frame up to the one compared, as the composition asks.
            for (double t = 0.0; t < 1.5; t += 0.04)
                ASSERT_EQ(bgrx.reader.BgrxPictureAt(REFERENCE_TIME(t * 1e7), w, h, &pixels), S_OK);
            ASSERT_EQ(bgrx.reader.BgrxPictureAt(REFERENCE_TIME(1.5e7), w, h, &pixels), S_OK);
            const int stride = (w * 3 + 3) & ~3;
            std::vector<std::uint8_t> rows(std::size_t(stride) * std::size_t(h));
            ASSERT_EQ(bgr.reader.PictureAt(REFERENCE_TIME(1.5e7), w, h, rows.data()), S_OK);
            int worst = 0, differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t px = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                    const std::uint8_t* ref = reinterpret_cast<const std::uint8_t*>(ffmpeg.data()) +
                                              (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
                    const std::uint8_t* row24 = rows.data() + std::size_t(h - 1 - y) * std::size_t(stride) +
                                                std::size_t(x) * 3;
                    for (int c = 0; c < 3; ++c) {
                        const int v = int(px >> (8 * c) & 0xFF);
                        worst = std::max(worst, std::abs(v - int(ref[c])));
                        differing += v != int(row24[c]);
                    }
                    EXPECT_EQ(px >> 24, 0u);
                }
            EXPECT_LE(worst, 3);
            EXPECT_EQ(differing, 0);
        }
}

// A clip read frame after frame goes on decoding across the ASF index's entries (one a second,
// not at pictures' times) instead of seeking at each of them.
TEST(FrameReader, FrameAfterFrameDecodesForwardPastIndexEntries) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded inline");
        OpenReader open("bars.wmv", ahead);
        const std::uint32_t* pixels = nullptr;
        for (int i = 0; i < 75; ++i)
            ASSERT_EQ(open.reader.BgrxPictureAt(REFERENCE_TIME((i + 0.5) * 1e7 / 25), 64, 48, &pixels), S_OK) << i;
        EXPECT_EQ(open.reader.Seeks(), 1);
        EXPECT_LE(open.reader.DecodedFrames(), 76);
    }
}

} // namespace
