// Internal helpers shared by the SAFEARRAY and VARIANT implementations; not for other modules.
#pragma once

#include "core/Automation.h"

namespace core::detail {

// A VT_DISPATCH value through its IUnknown part. IDispatch is only declared in this layer; the COM
// layer defines it deriving from IUnknown alone, so both pointers hold the same address.
inline IUnknown* DispatchAsUnknown(IDispatch* d) {
    return reinterpret_cast<IUnknown*>(d);
}

inline void AddRefUnknown(IUnknown* p) {
    if (p)
        p->AddRef();
}
inline void ReleaseUnknown(IUnknown* p) {
    if (p)
        p->Release();
}

} // namespace core::detail
