// CSystemDeviceEnum: the system device enumerator (CLSID_SystemDeviceEnum): the members of a
// filter category, read from the registry store (plus this program's built-in filters of that
// category), in registration order.
// Threads: any; no state.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/DevEnumInterfaces.h"

namespace mg {

class CSystemDeviceEnum : public core::ComObject<ICreateDevEnum> {
public:
    STDMETHODIMP CreateClassEnumerator(REFCLSID category, IEnumMoniker** out, DWORD flags) override;
};

} // namespace mg
