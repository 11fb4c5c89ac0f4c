// Pictures handed between decoders, samples and encoders: left in the decoder's buffers where the
// sample can carry them, read by an encoder without a copy, and the same bytes as the copy for
// everyone else.
#include "SampleIo.h"

#include "mediagraph/MemAllocator.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
}

#include <vector>

using namespace codecs;

namespace {

constexpr int kWidth = 64, kHeight = 48;

// A yuv420p picture with padded lines and a different value in every byte of its planes.
FramePtr Picture() {
    FramePtr f = MakeFrame();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = kWidth;
    f->height = kHeight;
    EXPECT_EQ(av_frame_get_buffer(f.get(), 64), 0);
    for (int p = 0; p < 3; ++p) {
        const int w = p ? kWidth / 2 : kWidth, h = p ? kHeight / 2 : kHeight;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f->data[p][y * f->linesize[p] + x] = std::uint8_t(p * 85 + y * 7 + x * 3);
    }
    f->pts = 400'000;
    return f;
}

ComPtr<IMemAllocator> Allocator(long buffers) {
    ComPtr<IMemAllocator> a = mg::CMemAllocator::Create();
    ALLOCATOR_PROPERTIES want{buffers, kWidth * kHeight * 3 / 2, 1, 0}, got{};
    EXPECT_EQ(a->SetProperties(&want, &got), S_OK);
    EXPECT_EQ(a->Commit(), S_OK);
    return a;
}

std::vector<BYTE> Bytes(IMediaSample* s) {
    BYTE* p = nullptr;
    s->GetPointer(&p);
    return std::vector<BYTE>(p, p + s->GetActualDataLength());
}

} // namespace

TEST(PictureHandOff, TheCarriedPictureReadsAsTheCopyAndReachesTheEncoderUncopied) {
    FramePtr picture = Picture();
    ComPtr<IMemAllocator> a = Allocator(2);
    ComPtr<IMediaSample> copied, carried;
    ASSERT_EQ(a->GetBuffer(&copied, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(a->GetBuffer(&carried, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(FrameToSample(picture.get(), 400'000, copied), S_OK);
    ASSERT_EQ(HandFrameToSample(picture.get(), 400'000, carried), S_OK);
    EXPECT_EQ(carried->GetActualDataLength(), copied->GetActualDataLength());
    REFERENCE_TIME s0 = 0, e0 = 0, s1 = 0, e1 = 0;
    copied->GetTime(&s0, &e0);
    carried->GetTime(&s1, &e1);
    EXPECT_EQ(std::make_pair(s0, e0), std::make_pair(s1, e1));

    // The encoder's view: the decoder's own planes, read-only, with the sample's times.
    FramePtr seen = MakeFrame();
    ASSERT_EQ(WrapSampleAsFrame(carried, kWidth, kHeight, seen.get()), S_OK);
    EXPECT_EQ(seen->data[0], picture->data[0]);
    EXPECT_FALSE(av_frame_is_writable(seen.get()));
    EXPECT_EQ(seen->pts, 400'000);
    EXPECT_EQ(seen->pkt_duration, 400'000);
    seen.reset();

    // Anyone else reads the same bytes as the copy.
    EXPECT_EQ(Bytes(carried), Bytes(copied));
}

TEST(PictureHandOff, AWrappedSampleStaysOutOfItsPoolUntilTheFrameLetsGo) {
    FramePtr picture = Picture();
    ComPtr<IMemAllocator> a = Allocator(1);
    FramePtr seen = MakeFrame();
    {
        ComPtr<IMediaSample> s;
        ASSERT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(FrameToSample(picture.get(), 400'000, s), S_OK);
        ASSERT_EQ(WrapSampleAsFrame(s, kWidth, kHeight, seen.get()), S_OK);
        BYTE* p = nullptr;
        s->GetPointer(&p);
        EXPECT_EQ(seen->data[0], p); // no copy
        EXPECT_FALSE(av_frame_is_writable(seen.get()));
    }
    ComPtr<IMediaSample> next;
    EXPECT_EQ(a->GetBuffer(&next, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    // The planes still hold the picture, with the sample's layout.
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(seen->data[0][y * seen->linesize[0] + 5], picture->data[0][y * picture->linesize[0] + 5]);
    EXPECT_EQ(seen->data[2][3], picture->data[2][3]);
    seen.reset();
    EXPECT_EQ(a->GetBuffer(&next, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
}

TEST(PictureHandOff, ASampleTooSmallOrShortIsRefused) {
    FramePtr picture = Picture();
    ComPtr<IMemAllocator> a = mg::CMemAllocator::Create();
    ALLOCATOR_PROPERTIES want{1, 100, 1, 0}, got{};
    a->SetProperties(&want, &got);
    a->Commit();
    ComPtr<IMediaSample> s;
    ASSERT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(HandFrameToSample(picture.get(), 400'000, s), VFW_E_BUFFER_OVERFLOW);
    s->SetActualDataLength(100);
    FramePtr seen = MakeFrame();
    EXPECT_EQ(WrapSampleAsFrame(s, kWidth, kHeight, seen.get()), VFW_E_BUFFER_UNDERFLOW);
}
