// The frame reader: the picture shown at a time (last frame starting at or before it, the first
// for an earlier time), forward decoding inside a group of pictures, a seek otherwise.
#include "FrameReader.h"

#include "EditingFixtures.h"

#include <gtest/gtest.h>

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

} // namespace
