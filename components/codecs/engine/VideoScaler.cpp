// Picture scaling and format conversion with libswscale.
#include "VideoScaler.h"

#include "CodecThreads.h"
#include "EngineError.h"

#include <algorithm>

#include <climits>

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace codecs {

namespace {
// Rows start on this boundary, as the SIMD code of the converters and encoders likes them.
constexpr int kAlign = 64;
} // namespace

int VideoScaler::SliceThreads(int requested) {
    if (requested == 1)
        return 1;
    const int n = CodecThreads(requested);
    return n > 0 ? n : std::min(av_cpu_count(), 8);
}

SwsContext* VideoScaler::Context(const AVFrame* in, int w, int h, int threads) {
    const int key[kKeySize] = {in->width, in->height, in->format, w, h, format_, threads};
    if (sws_ && std::equal(key, key + kKeySize, swsKey_))
        return sws_.get();
    sws_.reset(sws_alloc_context());
    SwsContext* ctx = sws_.get();
    if (!ctx)
        return nullptr;
    av_opt_set_int(ctx, "srcw", in->width, 0);
    av_opt_set_int(ctx, "srch", in->height, 0);
    av_opt_set_int(ctx, "src_format", in->format, 0);
    av_opt_set_int(ctx, "dstw", w, 0);
    av_opt_set_int(ctx, "dsth", h, 0);
    av_opt_set_int(ctx, "dst_format", format_, 0);
    av_opt_set_int(ctx, "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(ctx, "threads", threads, 0);
    if (sws_init_context(ctx, nullptr, nullptr) < 0) {
        sws_.reset();
        return nullptr;
    }
    std::copy(key, key + kKeySize, swsKey_);
    return ctx;
}

void VideoScaler::Configure(int width, int height, AVPixelFormat format) {
    width_ = width;
    height_ = height;
    format_ = format;
}

HRESULT VideoScaler::Allocate(AVFrame* out, int width, int height) {
    int linesize[4] = {};
    if (av_image_fill_linesizes(linesize, format_, FFALIGN(width, kAlign)) < 0)
        return E_INVALIDARG;
    for (int& l : linesize)
        l = FFALIGN(l, kAlign);
    std::ptrdiff_t lines[4] = {linesize[0], linesize[1], linesize[2], linesize[3]};
    std::size_t planes[4] = {};
    if (av_image_fill_plane_sizes(planes, format_, height, lines) < 0)
        return E_INVALIDARG;
    std::size_t total = planes[0] + planes[1] + planes[2] + planes[3];
    // Room past the last row for the converters that read or write a few bytes beyond it.
    total += kAlign;
    if (total > std::size_t(INT_MAX))
        return E_OUTOFMEMORY;
    if (!pool_ || poolSize_ != int(total)) {
        pool_.reset(av_buffer_pool_init(total, nullptr));
        poolSize_ = int(total);
        if (!pool_)
            return E_OUTOFMEMORY;
    }
    out->buf[0] = av_buffer_pool_get(pool_.get());
    if (!out->buf[0])
        return E_OUTOFMEMORY;
    out->width = width;
    out->height = height;
    out->format = format_;
    std::uint8_t* p = out->buf[0]->data;
    for (int i = 0; i < 4 && planes[i] > 0; ++i) {
        out->data[i] = p;
        out->linesize[i] = linesize[i];
        p += planes[i];
    }
    out->extended_data = out->data;
    return S_OK;
}

HRESULT VideoScaler::Convert(const AVFrame* in, AVFrame* out) {
    if (!in || !out)
        return E_POINTER;
    if (in->width <= 0 || in->height <= 0 || in->format < 0)
        return E_INVALIDARG;
    int w = width_ > 0 ? width_ : in->width;
    int h = height_ > 0 ? height_ : in->height;
    av_frame_unref(out);
    if (w == in->width && h == in->height && format_ == AVPixelFormat(in->format))
        return av_frame_ref(out, in) < 0 ? E_OUTOFMEMORY : S_OK;
    const int threads = in->width * in->height >= 1280 * 720 ? SliceThreads(threads_) : 1;
    SwsContext* ctx = Context(in, w, h, threads);
    if (!ctx)
        return kErrTypeNotAccepted;
    if (HRESULT hr = Allocate(out, w, h); FAILED(hr)) {
        av_frame_unref(out);
        return hr;
    }
    av_frame_copy_props(out, in);
    if (threads > 1) {
        if (sws_scale_frame(ctx, out, in) < 0) {
            av_frame_unref(out);
            return kErrTypeNotAccepted;
        }
    } else {
        sws_scale(ctx, in->data, in->linesize, 0, in->height, out->data, out->linesize);
    }
    return S_OK;
}

} // namespace codecs
