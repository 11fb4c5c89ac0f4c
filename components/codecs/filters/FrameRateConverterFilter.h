// CFrameRateConverterFilter: the frame-rate converter ("In" -> "Out"): I420 pictures leave at
// the committed rate, dropped or repeated by their time stamps (FrameRateConverter).
// Threads: Receive/EndOfStream on the upstream streaming thread under the receive lock.
// Ownership: the held picture (the last input, waiting for its slots) belongs to the filter.
#pragma once

#include "FrameRateConverter.h"
#include "ModuleConfigFilter.h"

#include "mediagraph/TransformFilter.h"

#include <memory>
#include <vector>

namespace codecs {

inline constexpr CLSID CLSID_FrameRateConverter = MakeGuid("{A4DCA218-AC9E-4D1F-8600-C5B1F390D408}");

class CFrameRateConverterFilter : public WithModuleConfig<mg::CTransformFilter> {
public:
    CFrameRateConverterFilter();
    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Receive(IMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT StartStreaming() override;

private:
    AVRational OutputRate();
    HRESULT DeliverHeld(const std::vector<REFERENCE_TIME>& slots);

    std::unique_ptr<FrameRateConverter> converter_;
    std::vector<BYTE> held_;
    bool haveHeld_ = false;
    REFERENCE_TIME lastEnd_ = 0;
};

} // namespace codecs
