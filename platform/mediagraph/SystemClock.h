// CSystemClock: the system reference clock (monotonic, 100 ns units) for real-time playback.
// Threads: any; no state besides the fixed origin.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/FilterInterfaces.h"

#include <chrono>

namespace mg {

class CSystemClock : public core::ComObject<IReferenceClock> {
public:
    CSystemClock();
    STDMETHODIMP GetTime(REFERENCE_TIME* time) override;
    STDMETHODIMP AdviseTime(REFERENCE_TIME, REFERENCE_TIME, UINT_PTR, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, UINT_PTR, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD_PTR) override { return E_NOTIMPL; }

    static ComPtr<IReferenceClock> Create();

private:
    std::chrono::steady_clock::time_point origin_;
};

} // namespace mg
