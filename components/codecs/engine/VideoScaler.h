// VideoScaler: converts pictures to one size and pixel format with libswscale (bicubic); used by
// the video resizer and inside the encoders that need their own picture format. One thread at a time.
#pragma once

#include "AvPtr.h"

namespace codecs {

class VideoScaler {
public:
    // Target size and pixel format; a size of 0 keeps the input's.
    void Configure(int width, int height, AVPixelFormat format);
    // Writes the converted picture into `out` (buffers allocated here), copying time stamps.
    // E_INVALIDARG for a picture without size.
    HRESULT Convert(const AVFrame* in, AVFrame* out);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    AVPixelFormat format_ = AV_PIX_FMT_YUV420P;
    SwsPtr sws_;
};

} // namespace codecs
