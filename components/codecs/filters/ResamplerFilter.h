// CResamplerFilter: the audio resampler, also the linear PCM "encoder" ("In" -> "Out"): any
// 16-bit PCM in, 16-bit PCM out at the committed rate (0 keeps the input's) with libswresample.
// When the rate and the channel count stay as they are, the samples are copied on unconverted.
// Threads: Receive/EndOfStream on the upstream streaming thread under the receive lock.
#pragma once

#include "AudioResampler.h"
#include "ModuleConfigFilter.h"

#include "mediagraph/TransformFilter.h"

#include <memory>

namespace codecs {

inline constexpr CLSID CLSID_AudioResampler = MakeGuid("{7C32A8A2-17B8-4925-9699-9863A9B7BCB8}");

class CResamplerFilter : public WithModuleConfig<mg::CTransformFilter> {
public:
    CResamplerFilter();
    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Receive(IMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT StartStreaming() override;

private:
    int OutputRate(const mg::CMediaType& input);
    // The input's channel count, or the most the parameter allows (a standard downmix).
    int OutputChannels(const mg::CMediaType& input);
    HRESULT DeliverFrame();
    // The equal-format path: the input's whole frames copied into as many output buffers as
    // they need, timed as the conversion would time them (first start plus samples so far).
    HRESULT PassOn(IMediaSample* in);

    std::unique_ptr<AudioResampler> resampler_;
    FramePtr in_, out_;
    int inRate_ = 0, channels_ = 0;
    bool passThrough_ = false;
    REFERENCE_TIME start_ = 0;
    std::int64_t samplesOut_ = 0;
};

} // namespace codecs
