// Video encoding with libavcodec (mpeg2video, libx264, mpeg4, h263, dvvideo, wmv2).
#include "VideoEncoder.h"

#include "CodecThreads.h"

#include "EngineError.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

namespace codecs {

namespace {
bool CodecWantsGlobalHeader(const std::string& name) {
    return name == "libx264" || name == "mpeg4" || name == "wmv2" || name == "h263";
}
} // namespace

HRESULT VideoEncoder::Open(const VideoEncoderSettings& settingsIn, int inputWidth, int inputHeight,
                           AVRational inputRate) {
    if (ctx_)
        return E_UNEXPECTED;
    VideoEncoderSettings s = settingsIn;
    int w = s.width > 0 ? s.width : inputWidth;
    int h = s.height > 0 ? s.height : inputHeight;
    if (w <= 0 || h <= 0)
        return kErrTypeNotAccepted;
    if (!s.allowedSizes.empty() && std::find(s.allowedSizes.begin(), s.allowedSizes.end(),
                                             std::make_pair(w, h)) == s.allowedSizes.end()) {
        if (s.fallbackCodec.empty())
            return kErrTypeNotAccepted;
        s.codec = s.fallbackCodec;
    }
    // 4:2:0 and 4:1:1 pictures need even sizes (and DV exact ones, which it sets itself).
    if ((w & 1) || (h & 1))
        return kErrTypeNotAccepted;

    const AVCodec* codec = avcodec_find_encoder_by_name(s.codec.c_str());
    if (!codec)
        return kErrUnsupportedStream;

    AVRational fps = s.frameRate.num > 0 ? s.frameRate : inputRate;
    if (fps.num <= 0 || fps.den <= 0)
        fps = {25, 1};
    bool convertRate = s.rateInside && (s.frameRate.num > 0) && av_cmp_q(inputRate, fps) != 0;
    if (codec->supported_framerates) {
        int i = av_find_nearest_q_idx(fps, codec->supported_framerates);
        AVRational nearest = codec->supported_framerates[i];
        if (av_cmp_q(nearest, fps) != 0) {
            fps = nearest;
            convertRate = true; // e.g. MPEG-2 knows only the broadcast rates
        }
    }

    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return E_OUTOFMEMORY;
    ctx->width = w;
    ctx->height = h;
    ctx->pix_fmt = s.pixelFormat;
    ctx->time_base = av_inv_q(fps);
    ctx->framerate = fps;
    ctx->thread_count = CodecThreads(s.threads);
    if (s.qscale > 0) {
        ctx->flags |= AV_CODEC_FLAG_QSCALE;
        ctx->global_quality = FF_QP2LAMBDA * s.qscale;
    } else {
        ctx->bit_rate = s.bitRate;
        ctx->rc_max_rate = s.maxRate;
        ctx->rc_min_rate = s.minRate;
        ctx->rc_buffer_size = s.bufferSize;
        if (s.bufferSize > 0)
            ctx->rc_initial_buffer_occupancy = s.bufferSize * 3 / 4;
    }
    if (s.gop > 0)
        ctx->gop_size = s.gop;
    if (s.maxBFrames >= 0)
        ctx->max_b_frames = s.maxBFrames;
    ctx->profile = s.profile;
    ctx->level = s.level;
    if (s.displayAspect.num > 0)
        ctx->sample_aspect_ratio = av_div_q(s.displayAspect, AVRational{w, h});
    else
        ctx->sample_aspect_ratio = {1, 1};
    av_reduce(&ctx->sample_aspect_ratio.num, &ctx->sample_aspect_ratio.den, ctx->sample_aspect_ratio.num,
              ctx->sample_aspect_ratio.den, 255);
    if (s.closedGop) {
        ctx->flags |= AV_CODEC_FLAG_CLOSED_GOP;
        // Closed GOPs come at fixed places only: no extra intra pictures at scene changes.
        av_opt_set_int(ctx.get(), "sc_threshold", 1'000'000'000, AV_OPT_SEARCH_CHILDREN);
    }
    if (CodecWantsGlobalHeader(s.codec))
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (s.codec == "libx264") {
        if (!s.x264Preset.empty())
            av_opt_set(ctx->priv_data, "preset", s.x264Preset.c_str(), 0);
        if (!s.x264Profile.empty())
            av_opt_set(ctx->priv_data, "profile", s.x264Profile.c_str(), 0);
    }
    // The encoders' informational messages (libx264's settings and end-of-stream statistics)
    // are moved one level down, below FFmpeg's default log level; warnings and errors still show.
    ctx->log_level_offset = AV_LOG_VERBOSE - AV_LOG_INFO;
    int r = avcodec_open2(ctx.get(), codec, nullptr);
    if (r < 0)
        return HResultFromAv(r) == E_FAIL ? kErrTypeNotAccepted : HResultFromAv(r);

    ctx_ = std::move(ctx);
    copiesPictures_ = s.codec == "libx264";
    codecTag_ = s.codecTag;
    scaler_.Configure(w, h, s.pixelFormat);
    // Large pictures are scaled on slice threads (as the encoder's own threads would be busy
    // waiting for them otherwise); the encoder's thread count decides how many.
    scaler_.SetThreads(s.threads);
    converted_ = MakeFrame();
    if (convertRate)
        rate_ = std::make_unique<FrameRateConverter>(fps);
    return S_OK;
}

CodecParametersPtr VideoEncoder::Parameters() const {
    CodecParametersPtr p(avcodec_parameters_alloc());
    if (!p || !ctx_ || avcodec_parameters_from_context(p.get(), ctx_.get()) < 0)
        return nullptr;
    p->codec_tag = codecTag_;
    return p;
}

HRESULT VideoEncoder::SendAt(const AVFrame* picture, std::int64_t index) {
    HRESULT hr = scaler_.Convert(picture, converted_.get());
    if (FAILED(hr))
        return hr;
    converted_->pts = index;
    converted_->pict_type = AV_PICTURE_TYPE_NONE;
    converted_->sample_aspect_ratio = ctx_->sample_aspect_ratio;
    int r = avcodec_send_frame(ctx_.get(), converted_.get());
    av_frame_unref(converted_.get());
    lastIndex_ = index;
    return r < 0 ? HResultFromAv(r) : S_OK;
}

HRESULT VideoEncoder::Hold(const AVFrame* frame) {
    if (!held_)
        held_ = MakeFrame();
    if (av_frame_is_writable(const_cast<AVFrame*>(frame))) {
        av_frame_unref(held_.get());
        return av_frame_ref(held_.get(), frame) < 0 ? E_OUTOFMEMORY : S_OK;
    }
    // A borrowed picture goes back to its owner after the call: the held one is a copy, in a
    // buffer of our own kept from one picture to the next while the format stays.
    if (held_->width != frame->width || held_->height != frame->height || held_->format != frame->format ||
        !av_frame_is_writable(held_.get())) {
        av_frame_unref(held_.get());
        held_->width = frame->width;
        held_->height = frame->height;
        held_->format = frame->format;
        if (av_frame_get_buffer(held_.get(), 0) < 0)
            return E_OUTOFMEMORY;
    }
    if (av_frame_copy(held_.get(), frame) < 0 || av_frame_copy_props(held_.get(), frame) < 0)
        return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT VideoEncoder::Encode(const AVFrame* frame) {
    if (!ctx_ || finished_)
        return kErrNotOpen;
    if (!frame)
        return E_POINTER;
    REFERENCE_TIME start = frame->pts == AV_NOPTS_VALUE ? lastEnd_ : frame->pts;
    REFERENCE_TIME duration =
        frame->pkt_duration > 0 ? frame->pkt_duration : av_rescale_q(1, ctx_->time_base, kTime100ns);
    lastEnd_ = start + duration;
    if (rate_) {
        for (REFERENCE_TIME slot : rate_->Advance(start)) {
            std::int64_t index = av_rescale_q_rnd(slot, kTime100ns, ctx_->time_base, AV_ROUND_NEAR_INF);
            if (index <= lastIndex_)
                index = lastIndex_ + 1;
            if (HRESULT hr = SendAt(held_.get(), index); FAILED(hr))
                return hr;
        }
        return Hold(frame);
    }
    std::int64_t index = av_rescale_q_rnd(start, kTime100ns, ctx_->time_base, AV_ROUND_NEAR_INF);
    if (index <= lastIndex_)
        index = lastIndex_ + 1;
    return SendAt(frame, index);
}

HRESULT VideoEncoder::Finish() {
    if (!ctx_)
        return kErrNotOpen;
    if (finished_)
        return S_OK;
    if (rate_ && held_ && held_->width > 0) {
        for (REFERENCE_TIME slot : rate_->Finish(lastEnd_)) {
            std::int64_t index = av_rescale_q_rnd(slot, kTime100ns, ctx_->time_base, AV_ROUND_NEAR_INF);
            if (index <= lastIndex_)
                index = lastIndex_ + 1;
            if (HRESULT hr = SendAt(held_.get(), index); FAILED(hr))
                return hr;
        }
        held_.reset();
    }
    finished_ = true;
    int r = avcodec_send_frame(ctx_.get(), nullptr);
    return r < 0 && r != AVERROR_EOF ? HResultFromAv(r) : S_OK;
}

HRESULT VideoEncoder::ReceivePacket(AVPacket* pkt) {
    if (!ctx_)
        return kErrNotOpen;
    int r = avcodec_receive_packet(ctx_.get(), pkt);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
        return S_FALSE;
    if (r < 0)
        return HResultFromAv(r);
    if (pkt->duration <= 0)
        pkt->duration = 1;
    av_packet_rescale_ts(pkt, ctx_->time_base, kTime100ns);
    pkt->time_base = kTime100ns;
    return S_OK;
}

} // namespace codecs
