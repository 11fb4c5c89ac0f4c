// A class factory over a creator function: what DllGetClassObject and the local class table hand
// out. Aggregation is not supported (CLASS_E_NOAGGREGATION). LockServer counts as a live object
// of the module, so DllCanUnloadNow answers S_FALSE while a lock is held.
#pragma once

#include "com/Com.h"
#include "core/ComObject.h"

namespace com {

class CClassFactory : public core::ComObject<IClassFactory> {
public:
    explicit CClassFactory(ClassCreator create) : create_(std::move(create)) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    ClassCreator create_;
};

} // namespace com
