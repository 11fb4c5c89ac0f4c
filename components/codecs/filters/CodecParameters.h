// ICodecParameters: the exact FFmpeg stream description that our demultiplexers and encoders
// attach to a compressed media type (AM_MEDIA_TYPE::pUnk), so the decoder or multiplexer on the
// other side gets extradata, profile and time base without loss. The format block is filled as
// usual as well, for filters that read it.
// The holder is immutable after creation; any thread may read it.
#pragma once

#include "AvPtr.h"

#include "core/ComObject.h"

struct ICodecParameters : IUnknown {
    static constexpr IID kIID = MakeGuid("{5C1B0E7A-93D4-4B8E-A2F6-0D7E4C2B9A31}");
    // The parameters (owned by the holder; valid while it lives).
    STDMETHOD_(const AVCodecParameters*, Parameters)() PURE;
    // The stream's time base of its packets' original time stamps and its frame rate ({0,1} unknown).
    STDMETHOD_(AVRational, FrameRate)() PURE;
};
SUITE_DEFINE_IID(ICodecParameters);

namespace codecs {

class CCodecParameters final : public core::ComObject<ICodecParameters> {
public:
    CCodecParameters(const AVCodecParameters* p, AVRational frameRate);
    STDMETHODIMP_(const AVCodecParameters*) Parameters() override { return params_.get(); }
    STDMETHODIMP_(AVRational) FrameRate() override { return frameRate_; }

private:
    CodecParametersPtr params_;
    AVRational frameRate_;
};

} // namespace codecs
