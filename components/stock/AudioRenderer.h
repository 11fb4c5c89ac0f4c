// CAudioRenderer: the stock audio renderer. Takes 16-bit PCM and plays each block at its time on
// the default sound output through SDL2. When no output opens (no sound device, or
// SDL_AUDIODRIVER=dummy on a build machine) the blocks are consumed at the same pace and heard
// nowhere, so a preview keeps real time either way. The graph's clock paces the blocks.
// Threads: DoRenderSample on the upstream streaming thread; SDL's own thread pulls the queue.
// Ownership: the device is opened when streaming starts and closed when it stops.
#pragma once

#include "core/Guid.h"
#include "mediagraph/MediaGraph.h"

#include <cstdint>

namespace stock {

inline constexpr CLSID CLSID_AudioRenderer = MakeGuid("{79376820-07D0-11CF-A24D-0020AFD79767}");

class CAudioRenderer final : public mg::CBaseRenderer {
public:
    CAudioRenderer();

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

private:
    int rate_ = 0, channels_ = 0;
    std::uint32_t device_ = 0; // 0: no output open
    bool started_ = false;
};

} // namespace stock
