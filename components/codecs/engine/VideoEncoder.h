// VideoEncoder: one libavcodec video encoder opened from VideoEncoderSettings for a known input
// (size, rate). Pictures in any size or pixel format are converted to the encoder's format;
// sizes and rates the codec cannot take are refused at Open with kErrTypeNotAccepted unless the
// settings say to convert inside. Time stamps in and out are 100 ns. One thread at a time.
#pragma once

#include "AvPtr.h"
#include "EncoderSettings.h"
#include "FrameRateConverter.h"
#include "VideoScaler.h"

#include "core/Types.h"

#include <memory>

namespace codecs {

class VideoEncoder {
public:
    // inputWidth/Height/Rate describe the pictures that will arrive (rate {0,1} when unknown).
    HRESULT Open(const VideoEncoderSettings& settings, int inputWidth, int inputHeight, AVRational inputRate);
    bool IsOpen() const { return ctx_ != nullptr; }
    const AVCodecContext* Context() const { return ctx_.get(); }
    // The stream's parameters for a multiplexer (extradata included), with the four-character code.
    CodecParametersPtr Parameters() const;

    // Encodes one picture (pts in 100 ns). A read-only picture is copied where the encoder keeps
    // it past the call.
    HRESULT Encode(const AVFrame* frame);
    // True when the codec copies each picture as it is sent and keeps no reference to it, so a
    // caller may hand in a picture borrowed for the length of the call (libx264 does).
    bool CopiesPictures() const { return copiesPictures_; }
    // True when a picture of this size and format may be handed in borrowed for the length of the
    // call: the codec copies it, or it is converted to the encoder's own size or format first
    // (a picture held for frame-rate conversion is copied when it is read-only).
    bool CanBorrow(int width, int height, AVPixelFormat format) const {
        return copiesPictures_ || width != scaler_.Width() || height != scaler_.Height() || format != scaler_.Format();
    }
    // End of stream: the last picture's slots are filled and the encoder drained.
    HRESULT Finish();
    // Next packet (pts/dts/duration in 100 ns, time_base set); S_FALSE when none is ready.
    HRESULT ReceivePacket(AVPacket* pkt);

private:
    HRESULT SendAt(const AVFrame* picture, std::int64_t index);
    HRESULT Hold(const AVFrame* frame);

    CodecContextPtr ctx_;
    VideoScaler scaler_;
    FramePtr converted_;
    std::unique_ptr<FrameRateConverter> rate_;
    FramePtr held_; // the picture waiting for its slots when converting the rate
    std::int64_t lastIndex_ = -1;
    REFERENCE_TIME lastEnd_ = 0;
    std::uint32_t codecTag_ = 0;
    bool finished_ = false;
    bool copiesPictures_ = false;
};

} // namespace codecs
