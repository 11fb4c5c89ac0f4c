// CSystemClock: steady clock in 100 ns units.
#include "mediagraph/SystemClock.h"

namespace mg {

CSystemClock::CSystemClock() : origin_(std::chrono::steady_clock::now()) {}

STDMETHODIMP CSystemClock::GetTime(REFERENCE_TIME* time) {
    if (!time)
        return E_POINTER;
    auto d = std::chrono::steady_clock::now() - origin_;
    *time = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() / 100;
    return S_OK;
}

ComPtr<IReferenceClock> CSystemClock::Create() {
    auto c = core::MakeCom<CSystemClock>();
    return ComPtr<IReferenceClock>(c.Get());
}

} // namespace mg
