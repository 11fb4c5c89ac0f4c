// The audio renderer's reference clock.
#include "AudioClock.h"

#include <algorithm>

namespace stock {

REFERENCE_TIME AudioClockState::Ticks(std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() / 100;
}

REFERENCE_TIME AudioClockState::NowLocked(std::chrono::steady_clock::time_point now) {
    REFERENCE_TIME t = 0;
    if (following)
        t = anchorTime + std::clamp<REFERENCE_TIME>(Ticks(now - anchorAt), 0, anchorMaxAhead);
    else
        t = Ticks(now - origin) + offset;
    last = std::max(last, t);
    return last;
}

REFERENCE_TIME AudioClockState::Now() {
    std::lock_guard guard(lock);
    return NowLocked(std::chrono::steady_clock::now());
}

void AudioClockState::Anchor(REFERENCE_TIME time, std::chrono::steady_clock::time_point at, REFERENCE_TIME maxAhead) {
    std::lock_guard guard(lock);
    following = true;
    anchorTime = time;
    anchorAt = at;
    anchorMaxAhead = maxAhead;
}

void AudioClockState::Release() {
    std::lock_guard guard(lock);
    if (!following)
        return;
    const auto now = std::chrono::steady_clock::now();
    const REFERENCE_TIME t = NowLocked(now);
    following = false;
    offset = t - Ticks(now - origin);
}

STDMETHODIMP CAudioClock::GetTime(REFERENCE_TIME* time) {
    if (!time)
        return E_POINTER;
    *time = state_->Now();
    return S_OK;
}

} // namespace stock
