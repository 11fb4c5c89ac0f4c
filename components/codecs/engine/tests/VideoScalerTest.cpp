// Picture conversion: converted pictures in pooled memory stay as they are while held (also past
// the scaler's end), memory let go is used again, time stamps come along, and slice threads
// change no picture.
#include "VideoScaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using codecs::FramePtr;
using codecs::MakeFrame;
using codecs::VideoScaler;

namespace {

// A 64 x 48 4:2:0 picture whose luma rises with x and y from `base`.
FramePtr Picture(int base, std::int64_t pts) {
    FramePtr f = MakeFrame();
    f->width = 64;
    f->height = 48;
    f->format = AV_PIX_FMT_YUV420P;
    EXPECT_EQ(av_frame_get_buffer(f.get(), 0), 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            f->data[0][y * f->linesize[0] + x] = std::uint8_t(base + x + y);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < 24; ++y)
            std::memset(f->data[p] + y * f->linesize[p], 128 + p * 10, 32);
    f->pts = pts;
    return f;
}

std::string Bytes(const AVFrame* f, int bytesPerRow) {
    std::string out;
    for (int y = 0; y < f->height; ++y)
        out.append(reinterpret_cast<const char*>(f->data[0] + y * f->linesize[0]), std::size_t(bytesPerRow));
    return out;
}

TEST(VideoScaler, HeldPicturesKeepTheirPixels) {
    struct Case {
        int width, height;
        AVPixelFormat format;
        int bytesPerPixel; // of the first plane
    } cases[] = {{64, 48, AV_PIX_FMT_BGR24, 3}, {40, 30, AV_PIX_FMT_BGR24, 3}, {100, 76, AV_PIX_FMT_YUV420P, 1},
                 {32, 24, AV_PIX_FMT_BGRA, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        VideoScaler scaler;
        scaler.Configure(c.width, c.height, c.format);
        FramePtr a = Picture(16, 40), b = Picture(80, 80);
        FramePtr first = MakeFrame(), second = MakeFrame();
        ASSERT_EQ(scaler.Convert(a.get(), first.get()), S_OK);
        EXPECT_EQ(first->width, c.width);
        EXPECT_EQ(first->height, c.height);
        EXPECT_EQ(first->format, c.format);
        EXPECT_EQ(first->pts, 40);
        EXPECT_GE(first->linesize[0], c.width * c.bytesPerPixel);
        const std::string firstBytes = Bytes(first.get(), c.width * c.bytesPerPixel);
        ASSERT_EQ(scaler.Convert(b.get(), second.get()), S_OK);
        EXPECT_EQ(second->pts, 80);
        EXPECT_NE(first->data[0], second->data[0]);
        EXPECT_EQ(Bytes(first.get(), c.width * c.bytesPerPixel), firstBytes);
        EXPECT_NE(Bytes(second.get(), c.width * c.bytesPerPixel), firstBytes);
        // Let go, the memory serves the next picture, which converts as the first did.
        const std::uint8_t* freed = first->data[0];
        av_frame_unref(first.get());
        ASSERT_EQ(scaler.Convert(a.get(), first.get()), S_OK);
        EXPECT_EQ(first->data[0], freed);
        EXPECT_EQ(Bytes(first.get(), c.width * c.bytesPerPixel), firstBytes);
        EXPECT_TRUE(av_frame_is_writable(first.get()));
    }
}

TEST(VideoScaler, PicturesOutliveTheScaler) {
    FramePtr out = MakeFrame();
    std::string bytes;
    {
        VideoScaler scaler;
        scaler.Configure(64, 48, AV_PIX_FMT_BGR24);
        FramePtr in = Picture(16, 0);
        ASSERT_EQ(scaler.Convert(in.get(), out.get()), S_OK);
        bytes = Bytes(out.get(), 64 * 3);
        // A second size while the first picture is held.
        scaler.Configure(32, 24, AV_PIX_FMT_BGR24);
        FramePtr small = MakeFrame();
        ASSERT_EQ(scaler.Convert(in.get(), small.get()), S_OK);
        EXPECT_EQ(small->width, 32);
    }
    EXPECT_EQ(Bytes(out.get(), 64 * 3), bytes);
    av_frame_unref(out.get());
}

} // namespace

// Large pictures scaled on slice threads come out byte for byte as on one thread, for the
// encoders' and the resizer's sizes and formats, and after the input's or the target's size
// changes.
TEST(VideoScaler, SliceThreadsGiveTheSamePictures) {
    auto noise = [](int w, int h, unsigned seed) {
        FramePtr f = MakeFrame();
        f->width = w;
        f->height = h;
        f->format = AV_PIX_FMT_YUV420P;
        EXPECT_EQ(av_frame_get_buffer(f.get(), 0), 0);
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < (p ? h / 2 : h); ++y)
                for (int x = 0; x < (p ? w / 2 : w); ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    f->data[p][y * f->linesize[p] + x] = std::uint8_t(seed >> 24);
                }
        return f;
    };
    auto planes = [](const AVFrame* f) {
        std::string out;
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < (p ? f->height / 2 : f->height); ++y)
                out.append(reinterpret_cast<const char*>(f->data[p] + y * f->linesize[p]),
                           std::size_t(p ? f->width / 2 : f->width));
        return out;
    };
    struct Case {
        int inW, inH, outW, outH;
    } cases[] = {{1920, 1080, 320, 240}, {1920, 1080, 720, 576}, {1280, 720, 1920, 1080}, {1920, 1080, 1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inW) + "x" + std::to_string(c.inH) + " to " + std::to_string(c.outW) + "x" +
                     std::to_string(c.outH));
        VideoScaler one, many;
        one.Configure(c.outW, c.outH, AV_PIX_FMT_YUV420P);
        many.Configure(c.outW, c.outH, AV_PIX_FMT_YUV420P);
        many.SetThreads(4);
        for (unsigned seed : {1u, 2u}) {
            FramePtr in = noise(c.inW, c.inH, seed);
            FramePtr a = MakeFrame(), b = MakeFrame();
            ASSERT_EQ(one.Convert(in.get(), a.get()), S_OK);
            ASSERT_EQ(many.Convert(in.get(), b.get()), S_OK);
            EXPECT_EQ(planes(a.get()), planes(b.get()));
        }
        // A smaller input (one thread) and back to the large one.
        FramePtr small = noise(640, 360, 3), large = noise(c.inW, c.inH, 4);
        FramePtr a = MakeFrame(), b = MakeFrame();
        ASSERT_EQ(many.Convert(small.get(), b.get()), S_OK);
        ASSERT_EQ(one.Convert(small.get(), a.get()), S_OK);
        EXPECT_EQ(planes(a.get()), planes(b.get()));
        ASSERT_EQ(many.Convert(large.get(), b.get()), S_OK);
        ASSERT_EQ(one.Convert(large.get(), a.get()), S_OK);
        EXPECT_EQ(planes(a.get()), planes(b.get()));
        // A new target size for the same input.
        one.Configure(352, 288, AV_PIX_FMT_YUV420P);
        many.Configure(352, 288, AV_PIX_FMT_YUV420P);
        ASSERT_EQ(many.Convert(large.get(), b.get()), S_OK);
        ASSERT_EQ(one.Convert(large.get(), a.get()), S_OK);
        EXPECT_EQ(b->width, 352);
        EXPECT_EQ(b->height, 288);
        EXPECT_EQ(planes(a.get()), planes(b.get()));
    }
}
