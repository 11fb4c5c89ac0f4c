// AudioResampler: converts audio to one sample rate, channel count and sample format with
// libswresample; the audio resampler and linear PCM "encoder" (16-bit output) and the inside of
// the audio encoders. Output time stamps follow the samples produced. One thread at a time.
#pragma once

#include "AvPtr.h"

#include "core/Types.h"

namespace codecs {

class AudioResampler {
public:
    AudioResampler() = default;
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;
    // rate 0 and channels 0 keep the input's; default output is interleaved 16-bit.
    void Configure(int rate, int channels, AVSampleFormat format = AV_SAMPLE_FMT_S16);
    // Converts one input frame (pts in 100 ns or none); `out` receives what is ready (may be no samples).
    HRESULT Convert(const AVFrame* in, AVFrame* out);
    // Drains what the resampler still holds at the end of the stream.
    HRESULT Flush(AVFrame* out);
    // Output format once the first frame was seen.
    int OutputRate() const { return outRate_; }
    int OutputChannels() const { return outLayout_.nb_channels; }
    AVSampleFormat OutputFormat() const { return format_; }

private:
    HRESULT Setup(const AVFrame* in);
    HRESULT Run(const AVFrame* in, AVFrame* out);

    int rate_ = 0;
    int channels_ = 0;
    AVSampleFormat format_ = AV_SAMPLE_FMT_S16;
    SwrPtr swr_;
    int inRate_ = 0;
    int inFormat_ = -1;
    AVChannelLayout inLayout_{};
    int outRate_ = 0;
    AVChannelLayout outLayout_{};
    REFERENCE_TIME start_ = AV_NOPTS_VALUE;
    std::int64_t samplesOut_ = 0;
};

} // namespace codecs
