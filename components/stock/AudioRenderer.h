// CAudioRenderer: the stock audio renderer. Takes 16-bit PCM and plays it on the default sound
// output through SDL2 (SDL_AUDIODRIVER=dummy on a build machine plays it in real time, heard
// nowhere). By default each block waits for its time on the graph's clock and goes to the output
// then, so a change made upstream (an editing preview's gain) is heard at once. Asked to queue
// ahead (IAudioRendererQueue, a player), it takes blocks ahead of what is heard, also while
// paused, reports the end once the sound was heard, and answers IReferenceClock with CAudioClock,
// which a graph then takes as its clock, so the other renderers show their samples against the
// sound actually played. When no output opens at all the blocks are consumed at the clock's pace.
// Threads: DoRenderSample on the upstream streaming thread; SDL's own thread pulls the queue
// (Pull); state changes on the control thread. Locks: queueLock_ guards the queue.
// Ownership: the device is opened when streaming starts and closed when it stops; the clock
// object shares only its state with the renderer, so neither holds the other.
#pragma once

#include "AudioClock.h"

#include "core/Guid.h"
#include "mediagraph/MediaGraph.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace stock {

inline constexpr CLSID CLSID_AudioRenderer = MakeGuid("{79376820-07D0-11CF-A24D-0020AFD79767}");

// How far ahead of what is heard the renderer queues sound (0, the default: each block at its
// time). A player asks for about a second, so that the demultiplexer can feed a frame-threaded
// video decoder the pictures it needs ahead; it asks before the graph first pauses, since the
// graph picks its clock then.
struct IAudioRendererQueue : IUnknown {
    static constexpr IID kIID = MakeGuid("{3C1F7A52-8E0B-4D6A-9F21-6B4E0D7C5A93}");
    STDMETHOD(SetQueueAhead)(REFERENCE_TIME ahead) PURE;
};
SUITE_DEFINE_IID(IAudioRendererQueue);

class CAudioRenderer final : public mg::CBaseRenderer, public IAudioRendererQueue {
public:
    CAudioRenderer();
    MG_DECLARE_IUNKNOWN(mg::CBaseRenderer)
    STDMETHODIMP SetQueueAhead(REFERENCE_TIME ahead) override;

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT OnEndOfStream() override;
    bool UsesClock() override { return device_ == 0 || !QueuesAhead(); }
    bool RendersWhilePaused() override { return device_ != 0 && QueuesAhead(); }
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

    static constexpr REFERENCE_TIME kDefaultQueueAhead = 0;
    static constexpr REFERENCE_TIME kMaxQueueAhead = 50'000'000;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    bool QueuesAhead() const { return queueAhead_.load() > 0; }
    static void Callback(void* self, std::uint8_t* out, int len);
    void Pull(std::uint8_t* out, int len);
    REFERENCE_TIME QueuedTime();

    std::atomic<REFERENCE_TIME> queueAhead_{kDefaultQueueAhead};
    int rate_ = 0, channels_ = 0;
    std::uint32_t device_ = 0; // 0: no output open
    int bytesPerSecond_ = 0;
    REFERENCE_TIME latency_ = 0; // what the output holds after a pull, as time
    std::shared_ptr<AudioClockState> clockState_;
    ComPtr<IReferenceClock> clock_;
    std::mutex queueLock_;
    // Under queueLock_: a ring of bytes waiting for the output, and the stream time of its first.
    std::vector<std::uint8_t> ring_;
    std::size_t head_ = 0, size_ = 0;
    REFERENCE_TIME queueTime_ = 0;
    bool haveQueueTime_ = false;
};

} // namespace stock
