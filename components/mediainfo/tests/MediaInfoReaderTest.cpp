// Media information of the fixtures and the packed thumbnail bitmap, checked against ffprobe
// and against the bitmap layout readers rely on (checked with python3's struct unpacking).
#include "MediaInfoReader.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <vector>
#include <fstream>
#include <iterator>

using codecs::test::Fixture;
using codecs::test::OutputPath;
using mediainfo::MediaInfoReader;

TEST(MediaInfoReader, VideoFileFacts) {
    MediaInfoReader r;
    ASSERT_EQ(r.Open(Fixture("h264aac.mp4")), S_OK);
    EXPECT_NEAR(r.DurationSeconds(), 2.0, 0.05);
    EXPECT_TRUE(r.HasVideo());
    EXPECT_TRUE(r.HasAudio());
    int w = 0, h = 0;
    ASSERT_EQ(r.VideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    double fps = 0;
    ASSERT_EQ(r.FrameRate(&fps), S_OK);
    EXPECT_DOUBLE_EQ(fps, 25.0);
    int rate = 0, ch = 0, bits = 0;
    ASSERT_EQ(r.AudioFormat(&rate, &ch, &bits), S_OK);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(ch, 2);
    EXPECT_EQ(bits, 16);
}

TEST(MediaInfoReader, AudioOnlyAndUnreadableFiles) {
    MediaInfoReader a;
    ASSERT_EQ(a.Open(Fixture("surround.mp4")), S_OK);
    EXPECT_FALSE(a.HasVideo());
    EXPECT_TRUE(a.HasAudio());
    int w, h;
    EXPECT_LT(a.VideoSize(&w, &h), 0);

    std::string junk = OutputPath("junk.bin");
    std::ofstream(junk) << "this is not a media file at all, just words";
    MediaInfoReader j;
    EXPECT_LT(j.Open(junk), 0);
    MediaInfoReader missing;
    EXPECT_EQ(missing.Open(junk + ".missing"), STG_E_FILENOTFOUND);
    MediaInfoReader playlist;
    if (SUCCEEDED(playlist.Open(Fixture("playlist.m3u8.mp4")))) {
        EXPECT_FALSE(playlist.HasVideo()) << "a playlist reached the file it names";
    }
}

TEST(MediaInfoReader, ThumbnailIsAPackedBottomUpBitmap) {
    MediaInfoReader r;
    ASSERT_EQ(r.Open(Fixture("h264aac.mp4")), S_OK);
    std::vector<std::uint8_t> bmp;
    ASSERT_EQ(r.Thumbnail(1.0, 64, 48, &bmp), S_OK);
    ASSERT_EQ(bmp.size(), 40u + 64 * 3 * 48);
    std::string path = OutputPath("thumb.dib");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    // Header fields read independently: size, width, height, planes, bit count, compression, image size.
    std::string cmd = "python3 -c \"import struct,sys; d=open('" + path +
                      "','rb').read(); h=struct.unpack('<IiiHHII',d[:24]); "
                      "sys.exit(0 if h==(40,64,48,1,24,0,64*3*48) and len(d)==40+h[6] else 1)\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(r.Thumbnail(0.5, 0, 48, &bmp), E_INVALIDARG);
}

namespace {
// The mean of a packed bitmap's pixel bytes.
double MeanOfBitmap(const std::vector<std::uint8_t>& bmp) {
    double sum = 0;
    for (std::size_t i = 40; i < bmp.size(); ++i)
        sum += bmp[i];
    return bmp.size() > 40 ? sum / double(bmp.size() - 40) : -1;
}

// The mean of ffmpeg's own pick of the first picture at or after `seconds`, in the same size and
// pixel format.
double MeanOfFfmpegPicture(const std::string& file, double seconds) {
    const std::string raw = OutputPath("pick.bgr");
    const std::string cmd = "ffmpeg -nostdin -v error -y -i '" + file + "' -vf \"select='gte(t-start_t," +
                            std::to_string(seconds) + ")',scale=64:48\" -frames:v 1 -pix_fmt bgr24 -f rawvideo '" +
                            raw + "'";
    if (std::system(cmd.c_str()) != 0)
        return -1;
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.size() != 64 * 48 * 3)
        return -1;
    double sum = 0;
    for (char c : all)
        sum += std::uint8_t(c);
    return sum / double(all.size());
}
} // namespace

// Pictures whose brightness names them (a step of 9 levels each), coded with unreferenced B
// pictures, which the thumbnail decode leaves out on the way to the position: the picture shown
// is the one ffmpeg picks decoding from the start, at the middle, on a B picture, just before the
// end and past it. MPEG-4 Part 2 and MPEG-2 in groups of 12 with P pictures: in AVI the pictures
// are timed by counting them, and program and transport streams have no index, so a seek lands
// near the position, not on the key picture before it.
TEST(MediaInfoReader, ThumbnailIsThePictureAtThePositionWithBPicturesSkipped) {
    const std::string dir = OutputPath("numbered");
    std::system(("mkdir -p '" + dir + "'").c_str());
    struct Clip {
        const char* name;
        const char* codec;
        // the pictures' size and how long the clip runs
        const char* size;
        int seconds;
        std::vector<double> at;
    };
    // Groups of 12 with P pictures, no extra key pictures where the brightness changes, and
    // noise, so that every picture starts a packet of its own and carries its time.
    const std::string groups = " -q:v 4 -bf 2 -g 12 -sc_threshold 1000000000";
    const std::string noise = ",noise=alls=12:allf=t";
    const std::vector<double> times = {1.0, 1.08, 2.52, 3.0, 4.44, 5.92, 9.0};
    const Clip clips[] = {{"numbered-h264.mp4", "-c:v libx264 -bf 3 -g 50", "64x48", 2, {1.0, 1.08, 1.92, 5.0}},
                          {"numbered-mpeg4.avi", "-c:v mpeg4", "160x120", 6, times},
                          {"numbered-mpeg4.mp4", "-c:v mpeg4", "160x120", 6, times},
                          {"numbered-mpeg2.mpg", "-c:v mpeg2video", "160x120", 6, times},
                          {"numbered-mpeg2.ts", "-c:v mpeg2video", "160x120", 6, times}};
    for (const Clip& clip : clips) {
        const std::string file = dir + "/" + clip.name;
        const bool grouped = std::string(clip.codec).find("264") == std::string::npos;
        const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i \"nullsrc=s=" + std::string(clip.size) +
                                 ":r=25:d=" + std::to_string(clip.seconds) +
                                 ",geq=lum='mod(N*9\\,220)+16':cb=128:cr=128" + (grouped ? noise : "") + "\" " +
                                 clip.codec + (grouped ? groups : "") + " -pix_fmt yuv420p '" + file + "'";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        MediaInfoReader r;
        ASSERT_EQ(r.Open(file), S_OK) << clip.name;
        for (double at : clip.at) {
            std::vector<std::uint8_t> bmp;
            ASSERT_EQ(r.Thumbnail(at, 64, 48, &bmp), S_OK) << clip.name << " at " << at;
            // past the end: the last picture, 40 ms before the end
            const double expected = MeanOfFfmpegPicture(file, at >= clip.seconds ? clip.seconds - 0.04 : at);
            ASSERT_GE(expected, 0) << clip.name;
            EXPECT_NEAR(MeanOfBitmap(bmp), expected, 3.0) << clip.name << " at " << at;
        }
    }
}

TEST(MediaInfoReader, RowsArePaddedToFourBytes) {
    std::vector<std::uint8_t> pic(3 * 5 * 2);
    for (size_t i = 0; i < pic.size(); ++i)
        pic[i] = std::uint8_t(i);
    auto bmp = mediainfo::PackBitmap(pic.data(), 15, 5, 2);
    ASSERT_EQ(bmp.size(), 40u + 16 * 2);
    EXPECT_EQ(bmp[40], 15); // the bottom row comes first
    EXPECT_EQ(bmp[40 + 16], 0);
    EXPECT_EQ(bmp[40 + 15], 0); // padding
}

namespace {

// 3 s of 320x240 at 25 fps with B pictures (pyramid) and a single key frame, so a picture in the
// middle needs a run of decoding with pictures left out; made once per run.
const std::string& LongGroupClip() {
    static const std::string path = [] {
        std::string p = OutputPath("long-group.mp4");
        std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=320x240:r=25:d=3 -c:v libx264 "
                          "-bf 3 -b_strategy 0 -g 250 -pix_fmt yuv420p '" + p + "'";
        return std::system(cmd.c_str()) == 0 ? p : std::string();
    }();
    return path;
}

// The picture ffmpeg gives with `input` options (its -ss seeking) and a `pick` filter ahead of
// the scaling, as top-down BGR at 160x120.
std::vector<std::uint8_t> FfmpegPicture(const std::string& clip, const std::string& input, const std::string& pick) {
    std::string raw = OutputPath("ffmpeg-picture.bgr");
    std::string cmd = "ffmpeg -nostdin -v error -y " + input + " -i '" + clip + "' -frames:v 1 -sws_flags bicubic -vf '" +
                      (pick.empty() ? "" : pick + ",") + "scale=160:120' -pix_fmt bgr24 -f rawvideo '" + raw + "'";
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream in(raw, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

double MeanAbsoluteDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty())
        return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

} // namespace

// The thumbnail is the picture ffmpeg shows at the same time (not its neighbour), also where the
// run to it leaves pictures out and past the end (the last picture).
TEST(MediaInfoReader, ThumbnailIsThePictureFfmpegShowsAtThatTime) {
    const std::string clip = LongGroupClip();
    ASSERT_FALSE(clip.empty());
    struct Case {
        double seconds;
        // ffmpeg's seek and pick for the expected picture and for its neighbour
        std::string input, pick, neighbourInput, neighbourPick;
    };
    const Case cases[] = {
        {0.0, "-ss 0", "", "-ss 0.04", ""},
        {0.98, "-ss 0.98", "", "-ss 1.02", ""},
        {1.50, "-ss 1.50", "", "-ss 1.54", ""},
        {2.21, "-ss 2.21", "", "-ss 2.25", ""},
        {10.0, "", "select=eq(n\\,74)", "", "select=eq(n\\,73)"}, // past the end: the last of 75
    };
    MediaInfoReader r;
    ASSERT_EQ(r.Open(clip), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        std::vector<std::uint8_t> bmp;
        ASSERT_EQ(r.Thumbnail(c.seconds, 160, 120, &bmp), S_OK);
        ASSERT_EQ(bmp.size(), 40u + 160 * 3 * 120);
        std::vector<std::uint8_t> ours;
        for (int y = 119; y >= 0; --y)
            ours.insert(ours.end(), bmp.begin() + 40 + y * 480, bmp.begin() + 40 + (y + 1) * 480);
        const auto same = FfmpegPicture(clip, c.input, c.pick);
        const auto neighbour = FfmpegPicture(clip, c.neighbourInput, c.neighbourPick);
        const double toSame = MeanAbsoluteDifference(ours, same);
        const double toNeighbour = MeanAbsoluteDifference(ours, neighbour);
        EXPECT_LT(toSame, 1.5);
        EXPECT_LT(toSame * 2, toNeighbour);
    }
}

// MPEG program and transport streams start their times late (a transport stream at 1.4 s): the
// position counts from the file's start, as the demuxer's times do, so a position in the last
// part of the clip is still found (counted twice, it lay past the end and no picture came).
TEST(MediaInfoReader, ThumbnailOfStreamsWhoseTimesStartLate) {
    struct Clip {
        const char* name;
        const char* format;
    };
    const Clip clips[] = {{"late-start.ts", "mpegts"}, {"late-start.mpg", "mpeg"}};
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        const std::string clip = OutputPath(c.name);
        const std::string make = std::string("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=320x240:r=25:d=3 ") +
                                 "-c:v mpeg2video -q:v 2 -g 12 -bf 2 -f " + c.format + " '" + clip + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        MediaInfoReader r;
        ASSERT_EQ(r.Open(clip), S_OK);
        for (double at : {0.5, 1.3, 2.2, 2.9}) {
            SCOPED_TRACE(at);
            std::vector<std::uint8_t> bmp;
            EXPECT_EQ(r.Thumbnail(at, 160, 120, &bmp), S_OK);
            EXPECT_EQ(bmp.size(), 40u + 160 * 3 * 120);
        }
    }
}
