// VideoScaler: converts pictures to one size and pixel format with libswscale (bicubic); used by
// the video resizer, inside the encoders that need their own picture format, and by the editing
// services' picture readers. The converted pictures' memory comes from a pool of this scaler's,
// so a picture let go is reused by a later one instead of being allocated afresh.
// One thread at a time; converted pictures may outlive the scaler.
#pragma once

#include "AvPtr.h"

extern "C" {
#include <libavutil/buffer.h>
}

namespace codecs {

class VideoScaler {
public:
    // Target size and pixel format; a size of 0 keeps the input's.
    void Configure(int width, int height, AVPixelFormat format);
    // Slice threads for large pictures (at least 1280x720 in): 0 leaves the choice to the
    // processor count (SUITE_CODEC_THREADS when set); 1, the default, converts on the caller's
    // thread. The pictures are the same either way.
    void SetThreads(int threads) { threads_ = threads; }
    // Writes the converted picture into `out` (its buffers from the pool), copying time stamps.
    // E_INVALIDARG for a picture without size.
    HRESULT Convert(const AVFrame* in, AVFrame* out);
    int Width() const { return width_; }
    int Height() const { return height_; }
    AVPixelFormat Format() const { return format_; }

private:
    struct PoolDeleter {
        void operator()(AVBufferPool* p) const { av_buffer_pool_uninit(&p); }
    };
    static int SliceThreads(int requested);
    // The context for this input, size, format and thread count, made again when one changes.
    SwsContext* Context(const AVFrame* in, int w, int h, int threads);
    // `out` sized and given a buffer from the pool.
    HRESULT Allocate(AVFrame* out, int width, int height);

    int width_ = 0;
    int height_ = 0;
    AVPixelFormat format_ = AV_PIX_FMT_YUV420P;
    int threads_ = 1;
    SwsPtr sws_;
    // What sws_ was made for: input width, height and format, output width, height and format,
    // threads.
    static constexpr int kKeySize = 7;
    int swsKey_[kKeySize] = {};
    std::unique_ptr<AVBufferPool, PoolDeleter> pool_;
    int poolSize_ = 0;
};

} // namespace codecs
