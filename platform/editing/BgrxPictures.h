// BgrxPictures: decoded pictures converted to the composition's format: width x height pixels
// of 32 bits (blue, green, red, then 0), top row first, rows of width x 4 bytes. The colours are
// swscale's 24-bit conversion (bicubic), the same bytes the 24-bit pictures of FrameReader carry.
// The pictures' memory comes from a pool of this object's and may outlive it.
// One thread at a time.
#pragma once

#include "AvPtr.h"
#include "VideoScaler.h"

extern "C" {
#include <libavutil/buffer.h>
}

#include <cstdint>
#include <memory>

namespace editing {

class BgrxPictures {
public:
    // `out` is given the converted picture of `in` (its own reference to pooled memory).
    HRESULT Make(const AVFrame* in, int width, int height, AVFrame* out);

    static const std::uint32_t* Pixels(const AVFrame* picture) {
        return reinterpret_cast<const std::uint32_t*>(picture->data[0]);
    }
    static bool Holds(const AVFrame* picture, int width, int height) {
        return picture->buf[0] && picture->width == width && picture->height == height;
    }

private:
    struct PoolDeleter {
        void operator()(AVBufferPool* p) const { av_buffer_pool_uninit(&p); }
    };

    codecs::VideoScaler scaler_;
    codecs::FramePtr bgr_ = codecs::MakeFrame();
    std::unique_ptr<AVBufferPool, PoolDeleter> pool_;
    std::size_t poolSize_ = 0;
};

} // namespace editing
