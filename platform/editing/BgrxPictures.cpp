// Decoded pictures in the composition's 32-bit format.
#include "editing/BgrxPictures.h"

namespace editing {

HRESULT BgrxPictures::Make(const AVFrame* in, int width, int height, AVFrame* out) {
    if (!in || !out)
        return E_POINTER;
    if (width <= 0 || height <= 0)
        return E_INVALIDARG;
    av_frame_unref(out);
    scaler_.Configure(width, height, AV_PIX_FMT_BGR24);
    if (HRESULT hr = scaler_.Convert(in, bgr_.get()); FAILED(hr))
        return hr;
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    if (!pool_ || poolSize_ != size) {
        pool_.reset(av_buffer_pool_init(size, nullptr));
        poolSize_ = size;
    }
    out->buf[0] = pool_ ? av_buffer_pool_get(pool_.get()) : nullptr;
    if (!out->buf[0]) {
        av_frame_unref(bgr_.get());
        return E_OUTOFMEMORY;
    }
    out->data[0] = out->buf[0]->data;
    out->linesize[0] = width * 4;
    out->extended_data = out->data;
    out->width = width;
    out->height = height;
    out->format = AV_PIX_FMT_BGR0;
    out->pts = in->pts;
    auto* pixels = reinterpret_cast<std::uint32_t*>(out->data[0]);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = bgr_->data[0] + std::size_t(y) * std::size_t(bgr_->linesize[0]);
        std::uint32_t* row = pixels + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x, src += 3)
            row[x] = std::uint32_t(src[0]) | std::uint32_t(src[1]) << 8 | std::uint32_t(src[2]) << 16;
    }
    av_frame_unref(bgr_.get());
    return S_OK;
}

} // namespace editing
