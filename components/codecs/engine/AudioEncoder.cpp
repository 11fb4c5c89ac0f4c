// Audio encoding with libavcodec, converting inside to the codec's rate, channels and format.
#include "AudioEncoder.h"

#include "EngineError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cstdlib>

namespace codecs {

namespace {
int NearestRate(const AVCodec* codec, int rate) {
    if (!codec->supported_samplerates)
        return rate;
    int best = codec->supported_samplerates[0];
    for (const int* r = codec->supported_samplerates; *r; ++r)
        if (std::abs(*r - rate) < std::abs(best - rate))
            best = *r;
    return best;
}
} // namespace

HRESULT AudioEncoder::Open(const AudioEncoderSettings& s, int inputRate, int inputChannels) {
    if (ctx_)
        return E_UNEXPECTED;
    if (inputRate <= 0 || inputChannels <= 0)
        return kErrTypeNotAccepted;
    const AVCodec* codec = avcodec_find_encoder_by_name(s.codec.c_str());
    if (!codec)
        return kErrUnsupportedStream;
    int rate = NearestRate(codec, s.sampleRate > 0 ? s.sampleRate : inputRate);
    int channels = std::clamp(inputChannels, 1, std::max(1, s.maxChannels));

    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return E_OUTOFMEMORY;
    ctx->sample_rate = rate;
    av_channel_layout_default(&ctx->ch_layout, channels);
    ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    ctx->time_base = {1, rate};
    std::int64_t bitRate = s.bitRate;
    if (s.codec == "mp2" && rate < 32000)
        bitRate = std::min<std::int64_t>(bitRate, 160'000); // the half-rate layer 2 tops out at 160 kbit/s
    if (s.codec == "mp2" && channels == 1)
        bitRate = std::min<std::int64_t>(bitRate, 192'000);
    ctx->bit_rate = bitRate;
    if (s.codec != "mp2")
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Informational messages (the AAC encoder's statistics) below FFmpeg's default log level.
    ctx->log_level_offset = AV_LOG_VERBOSE - AV_LOG_INFO;
    int r = avcodec_open2(ctx.get(), codec, nullptr);
    if (r < 0)
        return HResultFromAv(r) == E_FAIL ? kErrTypeNotAccepted : HResultFromAv(r);
    fifo_.reset(av_audio_fifo_alloc(ctx->sample_fmt, channels, std::max(ctx->frame_size, 1024) * 4));
    if (!fifo_)
        return E_OUTOFMEMORY;
    resampler_.Configure(rate, channels, ctx->sample_fmt);
    converted_ = MakeFrame();
    ctx_ = std::move(ctx);
    return S_OK;
}

CodecParametersPtr AudioEncoder::Parameters() const {
    CodecParametersPtr p(avcodec_parameters_alloc());
    if (!p || !ctx_ || avcodec_parameters_from_context(p.get(), ctx_.get()) < 0)
        return nullptr;
    return p;
}

HRESULT AudioEncoder::SendFrame(const AVFrame* frame) {
    int r = avcodec_send_frame(ctx_.get(), frame);
    while (r == AVERROR(EAGAIN)) {
        // The encoder's output is full: keep its packets for ReceivePacket, then send again.
        PacketPtr pkt = MakePacket();
        if (!pkt)
            return E_OUTOFMEMORY;
        int got = avcodec_receive_packet(ctx_.get(), pkt.get());
        if (got < 0)
            return HResultFromAv(got);
        pending_.push_back(std::move(pkt));
        r = avcodec_send_frame(ctx_.get(), frame);
    }
    return r < 0 && r != AVERROR_EOF ? HResultFromAv(r) : S_OK;
}

HRESULT AudioEncoder::SendFromFifo(bool last) {
    int frameSize = ctx_->frame_size > 0 ? ctx_->frame_size : 1024;
    bool smallLast = (ctx_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    while (av_audio_fifo_size(fifo_.get()) >= frameSize || (last && av_audio_fifo_size(fifo_.get()) > 0)) {
        int available = std::min(av_audio_fifo_size(fifo_.get()), frameSize);
        FramePtr f = MakeFrame();
        if (!f)
            return E_OUTOFMEMORY;
        f->format = ctx_->sample_fmt;
        f->sample_rate = ctx_->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &ctx_->ch_layout);
        f->nb_samples = (available < frameSize && !smallLast) ? frameSize : available;
        if (av_frame_get_buffer(f.get(), 0) < 0)
            return E_OUTOFMEMORY;
        av_samples_set_silence(f->extended_data, 0, f->nb_samples, f->ch_layout.nb_channels,
                               ctx_->sample_fmt);
        av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(f->extended_data), available);
        f->pts = samplesSent_;
        samplesSent_ += f->nb_samples;
        if (HRESULT hr = SendFrame(f.get()); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT AudioEncoder::Push(const AVFrame* converted) {
    if (converted->nb_samples <= 0)
        return S_OK;
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted->extended_data),
                            converted->nb_samples) < converted->nb_samples)
        return E_OUTOFMEMORY;
    return SendFromFifo(false);
}

HRESULT AudioEncoder::Encode(const AVFrame* frame) {
    if (!ctx_ || finished_)
        return kErrNotOpen;
    if (!frame)
        return E_POINTER;
    if (start_ == AV_NOPTS_VALUE)
        start_ = frame->pts == AV_NOPTS_VALUE ? 0 : frame->pts;
    HRESULT hr = resampler_.Convert(frame, converted_.get());
    if (FAILED(hr))
        return hr;
    return Push(converted_.get());
}

HRESULT AudioEncoder::Finish() {
    if (!ctx_)
        return kErrNotOpen;
    if (finished_)
        return S_OK;
    finished_ = true;
    if (SUCCEEDED(resampler_.Flush(converted_.get())))
        Push(converted_.get());
    if (HRESULT hr = SendFromFifo(true); FAILED(hr))
        return hr;
    return SendFrame(nullptr);
}

HRESULT AudioEncoder::ReceivePacket(AVPacket* pkt) {
    if (!ctx_)
        return kErrNotOpen;
    if (!pending_.empty()) {
        av_packet_unref(pkt);
        av_packet_move_ref(pkt, pending_.front().get());
        pending_.pop_front();
    } else {
        int r = avcodec_receive_packet(ctx_.get(), pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return S_FALSE;
        if (r < 0)
            return HResultFromAv(r);
    }
    av_packet_rescale_ts(pkt, ctx_->time_base, kTime100ns);
    if (start_ != AV_NOPTS_VALUE) {
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts += start_;
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts += start_;
    }
    pkt->time_base = kTime100ns;
    return S_OK;
}

} // namespace codecs
