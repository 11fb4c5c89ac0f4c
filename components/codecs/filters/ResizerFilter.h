// CResizerFilter: the video resizer (first input and first output pin: "In" -> "Out"); scales
// I420 pictures to the committed width and height with libswscale, or passes them through.
// Threads: Transform on the upstream streaming thread; configuration on the control thread.
#pragma once

#include "ModuleConfigFilter.h"
#include "VideoScaler.h"

#include "mediagraph/TransformFilter.h"

namespace codecs {

inline constexpr CLSID CLSID_VideoResizer = MakeGuid("{BEB7FFE8-37BA-4849-AE26-7A10EF20A303}");

class CResizerFilter : public WithModuleConfig<mg::CTransformFilter> {
public:
    CResizerFilter();
    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT StartStreaming() override;

private:
    void OutputSize(int* w, int* h);
    VideoScaler scaler_;
    FramePtr in_, out_;
    int inW_ = 0, inH_ = 0, outW_ = 0, outH_ = 0;
};

} // namespace codecs
