// Picture scaling and format conversion with libswscale.
#include "VideoScaler.h"

#include "EngineError.h"

namespace codecs {

void VideoScaler::Configure(int width, int height, AVPixelFormat format) {
    width_ = width;
    height_ = height;
    format_ = format;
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
    SwsContext* ctx = sws_getCachedContext(sws_.release(), in->width, in->height, AVPixelFormat(in->format),
                                           w, h, format_, SWS_BICUBIC, nullptr, nullptr, nullptr);
    sws_.reset(ctx);
    if (!ctx)
        return kErrTypeNotAccepted;
    out->width = w;
    out->height = h;
    out->format = format_;
    if (av_frame_get_buffer(out, 0) < 0)
        return E_OUTOFMEMORY;
    av_frame_copy_props(out, in);
    sws_scale(ctx, in->data, in->linesize, 0, in->height, out->data, out->linesize);
    return S_OK;
}

} // namespace codecs
