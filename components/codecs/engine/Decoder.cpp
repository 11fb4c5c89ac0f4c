// libavcodec decoding for the decoder filters and the media-information object.
#include "Decoder.h"

#include "CodecThreads.h"

#include "EngineError.h"

namespace codecs {

HRESULT Decoder::Open(const AVCodecParameters* params, AVRational packetTimeBase, int threads) {
    if (!params)
        return E_POINTER;
    const AVCodec* codec = avcodec_find_decoder(params->codec_id);
    if (!codec)
        return kErrUnsupportedStream;
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return E_OUTOFMEMORY;
    if (avcodec_parameters_to_context(ctx.get(), params) < 0)
        return kErrUnsupportedStream;
    ctx->pkt_timebase = packetTimeBase;
    ctx->thread_count = CodecThreads(threads);
    int r = avcodec_open2(ctx.get(), codec, nullptr);
    if (r < 0)
        return HResultFromAv(r) == E_FAIL ? kErrUnsupportedStream : HResultFromAv(r);
    packetTimeBase_ = packetTimeBase;
    ctx_ = std::move(ctx);
    return S_OK;
}

HRESULT Decoder::Send(const AVPacket* pkt) {
    if (!ctx_)
        return kErrNotOpen;
    int r = avcodec_send_packet(ctx_.get(), pkt);
    if (r == AVERROR(EAGAIN))
        return S_FALSE;
    if (r == AVERROR_EOF)
        return S_OK;
    if (r == AVERROR_INVALIDDATA)
        return S_OK;
    return r < 0 ? HResultFromAv(r) : S_OK;
}

HRESULT Decoder::Receive(AVFrame* frame) {
    if (!ctx_)
        return kErrNotOpen;
    for (;;) {
        int r = avcodec_receive_frame(ctx_.get(), frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return S_FALSE;
        if (r == AVERROR_INVALIDDATA)
            continue;
        if (r < 0)
            return HResultFromAv(r);
        std::int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            ts = frame->pts;
        frame->pts = ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(ts, packetTimeBase_, kTime100ns);
        frame->pkt_duration =
            frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, packetTimeBase_, kTime100ns) : 0;
        frame->time_base = kTime100ns;
        return S_OK;
    }
}

void Decoder::SkipNonReference(bool skip) {
    if (ctx_)
        ctx_->skip_frame = skip ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
}

void Decoder::Flush() {
    if (ctx_)
        avcodec_flush_buffers(ctx_.get());
}

} // namespace codecs
