// CTransInPlaceFilter: a transform whose output type equals its input type and which changes
// samples in place (Transform(sample)). When the upstream sample is writable and comes from the
// allocator the output uses, it is changed and passed on; otherwise it is copied into an output
// buffer first (bytes still in their producer's form, IDeferredSample, go on in that form and are
// copied only when read). Threads and locks as CTransformFilter.
#pragma once

#include "mediagraph/TransformFilter.h"

namespace mg {

class CTransInPlaceFilter : public CTransformFilter {
public:
    CTransInPlaceFilter(const char16_t* name, REFCLSID clsid, const char16_t* inName = u"Input",
                        const char16_t* inId = u"In", const char16_t* outName = u"Output", const char16_t* outId = u"Out");

    // S_FALSE: drop the sample.
    virtual HRESULT Transform(IMediaSample* sample) = 0;

    HRESULT CheckTransform(const CMediaType& in, const CMediaType& out) override;
    HRESULT GetMediaType(int position, CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Receive(IMediaSample* in) override;

private:
    using CTransformFilter::Transform;
    // Gives `out` the input's deferred bytes; false when there are none to give.
    static bool PassContent(IMediaSample* in, IMediaSample* out);
};

} // namespace mg
