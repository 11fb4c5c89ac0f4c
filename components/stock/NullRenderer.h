// CNullRenderer: discards what it receives (CLSID_NullRenderer takes any type; the audio variant
// only audio). Used where a graph needs an end but no output, and by graphtool. Pin "In".
// Threads/locks as CBaseRenderer.
#pragma once

#include "mediagraph/BaseRenderer.h"

#include <atomic>

namespace stock {

class CNullRenderer : public mg::CBaseRenderer {
public:
    // audioOnly: the null audio renderer.
    explicit CNullRenderer(bool audioOnly = false);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    // Samples rendered since the filter last paused from stopped.
    long SamplesRendered() const { return samples_.load(); }
    HRESULT OnStartStreaming() override;

private:
    bool audioOnly_;
    std::atomic<long> samples_{0};
};

} // namespace stock
