// AudioEncoder: one libavcodec audio encoder (mp2, aac, wmav2). Any input rate, channel count or
// sample format is converted inside to what the codec takes (the nearest supported rate, at most
// maxChannels channels), and the samples are cut into the codec's frame size. Time stamps in and
// out are 100 ns. One thread at a time.
#pragma once

#include "AudioResampler.h"
#include "AvPtr.h"
#include "EncoderSettings.h"

#include "core/Types.h"

#include <deque>

namespace codecs {

class AudioEncoder {
public:
    HRESULT Open(const AudioEncoderSettings& settings, int inputRate, int inputChannels);
    bool IsOpen() const { return ctx_ != nullptr; }
    const AVCodecContext* Context() const { return ctx_.get(); }
    CodecParametersPtr Parameters() const;

    HRESULT Encode(const AVFrame* frame);
    HRESULT Finish();
    HRESULT ReceivePacket(AVPacket* pkt);

private:
    // Sends one frame (null: the end), taking packets out first when the encoder is full.
    HRESULT SendFrame(const AVFrame* frame);
    HRESULT Push(const AVFrame* converted);
    HRESULT SendFromFifo(bool last);

    CodecContextPtr ctx_;
    AudioResampler resampler_;
    AudioFifoPtr fifo_;
    FramePtr converted_;
    REFERENCE_TIME start_ = AV_NOPTS_VALUE;
    std::int64_t samplesSent_ = 0;
    bool finished_ = false;
    // Packets taken out of a full encoder so that it takes more sound (a high rate from a low one).
    std::deque<PacketPtr> pending_;
};

} // namespace codecs
