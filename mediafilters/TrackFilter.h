// CTrackFilter ("Track Filter"): multiplies the audio of one timeline track by a gain and keeps a
// time-stamped queue of peak levels ("Level Meter Samples") that the mixer's meters read.
//
// Class identifier: CLSID_TrackFilter {1E56834C-A5EA-4E22-83F9-FD60B5EE36EB}.
// Pins: "Input" (identifier "In"), input, MEDIATYPE_Audio with a WAVEFORMATEX block, PCM (8, 16,
// 24 or 32 bits) or 32-bit float; "Output" (identifier "Out"), output, the input's type.
// Threads: Transform on the upstream streaming thread; SetGain and GetLevel on the application's
// thread while the graph runs; StartStreaming on the control thread.
// Locks: queueLock_ guards the level queue (append on the streaming thread, GetLevel, and the
// emptying at start of streaming). The gain is one atomic float. The format is set at connection
// while stopped.
// Samples: changed in place and passed on; the filter keeps none.
#pragma once

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace wexbridge {

class CTrackFilter : public mg::CTransInPlaceFilter, public ITrackFilter {
public:
    static constexpr std::size_t kMaxLevels = 1000;

    CTrackFilter();

    MG_DECLARE_IUNKNOWN(mg::CTransInPlaceFilter)

    // ITrackFilter
    STDMETHODIMP SetGain(float gain) override;
    STDMETHODIMP GetLevel(REFERENCE_TIME time, float* level) override;

    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) override;
    HRESULT StartStreaming() override;
    HRESULT Transform(IMediaSample* sample) override;

    // Adds a level sample as Transform does (for meters fed from elsewhere and for tests).
    void AddLevel(float peak, REFERENCE_TIME start, REFERENCE_TIME stop);

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    struct Level {
        float peak;
        REFERENCE_TIME start, stop;
    };
    std::atomic<float> gain_{1.0f};
    WAVEFORMATEX format_{};
    std::vector<float> work_; // streaming thread only
    std::mutex queueLock_;
    std::deque<Level> levels_;
};

} // namespace wexbridge
