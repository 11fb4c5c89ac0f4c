// Sample-rate, channel and sample-format conversion with libswresample.
#include "AudioResampler.h"

#include "EngineError.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace codecs {

AudioResampler::~AudioResampler() {
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_uninit(&outLayout_);
}

void AudioResampler::Configure(int rate, int channels, AVSampleFormat format) {
    rate_ = rate;
    channels_ = channels;
    format_ = format;
}

HRESULT AudioResampler::Setup(const AVFrame* in) {
    if (in->sample_rate <= 0 || in->ch_layout.nb_channels <= 0 || in->format < 0)
        return kErrTypeNotAccepted;
    // A layout of unspecified order (WAVE without a channel mask) counts as the default one, for
    // every frame alike.
    AVChannelLayout layout{};
    if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, in->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&layout, &in->ch_layout);
    const bool same = av_channel_layout_compare(&layout, &inLayout_) == 0;
    if (swr_ && in->sample_rate == inRate_ && in->format == inFormat_ && same) {
        av_channel_layout_uninit(&layout);
        return S_OK;
    }
    if (swr_) {
        av_channel_layout_uninit(&layout);
        return kErrTypeNotAccepted; // the format may not change in mid-stream
    }
    inRate_ = in->sample_rate;
    inFormat_ = in->format;
    av_channel_layout_uninit(&inLayout_);
    inLayout_ = layout;
    outRate_ = rate_ > 0 ? rate_ : in->sample_rate;
    av_channel_layout_uninit(&outLayout_);
    if (channels_ > 0 && channels_ != inLayout_.nb_channels)
        av_channel_layout_default(&outLayout_, channels_);
    else
        av_channel_layout_copy(&outLayout_, &inLayout_);
    SwrContext* s = nullptr;
    if (swr_alloc_set_opts2(&s, &outLayout_, format_, outRate_, &inLayout_, AVSampleFormat(inFormat_),
                            inRate_, 0, nullptr) < 0 ||
        swr_init(s) < 0) {
        swr_free(&s);
        return kErrTypeNotAccepted;
    }
    swr_.reset(s);
    return S_OK;
}

HRESULT AudioResampler::Run(const AVFrame* in, AVFrame* out) {
    int inSamples = in ? in->nb_samples : 0;
    int room = int(swr_get_out_samples(swr_.get(), inSamples)) + 32;
    out->format = format_;
    out->sample_rate = outRate_;
    av_channel_layout_copy(&out->ch_layout, &outLayout_);
    out->nb_samples = room;
    if (av_frame_get_buffer(out, 0) < 0)
        return E_OUTOFMEMORY;
    int n = swr_convert(swr_.get(), out->data, room,
                        in ? const_cast<const std::uint8_t**>(in->extended_data) : nullptr, inSamples);
    if (n < 0)
        return E_FAIL;
    out->nb_samples = n;
    out->time_base = kTime100ns;
    out->pts =
        start_ == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : start_ + av_rescale(samplesOut_, 10'000'000, outRate_);
    samplesOut_ += n;
    return S_OK;
}

HRESULT AudioResampler::Convert(const AVFrame* in, AVFrame* out) {
    if (!in || !out)
        return E_POINTER;
    HRESULT hr = Setup(in);
    if (FAILED(hr))
        return hr;
    if (start_ == AV_NOPTS_VALUE && in->pts != AV_NOPTS_VALUE)
        start_ = in->pts;
    av_frame_unref(out);
    return Run(in, out);
}

HRESULT AudioResampler::Flush(AVFrame* out) {
    av_frame_unref(out);
    if (!swr_)
        return S_FALSE;
    return Run(nullptr, out);
}

} // namespace codecs
