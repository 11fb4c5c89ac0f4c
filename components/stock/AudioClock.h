// CAudioClock: the audio renderer's reference clock. While sound plays it follows the position
// of the sound being heard (the renderer's start time plus the stream time of the bytes the
// output last pulled, less one output buffer, advanced by the steady clock between pulls); otherwise (before the first pull, paused, underrun, after the end) it runs on the
// steady clock from where it stood. It never goes backwards.
// Threads: any. Locks: AudioClockState::lock, a leaf lock.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/FilterInterfaces.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace stock {

struct AudioClockState {
    // Current time in 100 ns units.
    REFERENCE_TIME Now();
    // The sound heard at the steady clock's `at` has the clock time `time`.
    void Anchor(REFERENCE_TIME time, std::chrono::steady_clock::time_point at, REFERENCE_TIME maxAhead);
    // No sound is being played: run on the steady clock from here on.
    void Release();

private:
    REFERENCE_TIME NowLocked(std::chrono::steady_clock::time_point now);
    static REFERENCE_TIME Ticks(std::chrono::steady_clock::duration d);

    std::mutex lock;
    const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    REFERENCE_TIME offset = 0; // steady mode: time = steady ticks + offset
    REFERENCE_TIME last = 0;
    bool following = false;
    REFERENCE_TIME anchorTime = 0;
    std::chrono::steady_clock::time_point anchorAt{};
    REFERENCE_TIME anchorMaxAhead = 0;
};

class CAudioClock final : public core::ComObject<IReferenceClock> {
public:
    explicit CAudioClock(std::shared_ptr<AudioClockState> state) : state_(std::move(state)) {}
    STDMETHODIMP GetTime(REFERENCE_TIME* time) override;
    STDMETHODIMP AdviseTime(REFERENCE_TIME, REFERENCE_TIME, UINT_PTR, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, UINT_PTR, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD_PTR) override { return E_NOTIMPL; }

private:
    std::shared_ptr<AudioClockState> state_;
};

} // namespace stock
