// A class factory over a creator function.
#include "com/ClassFactory.h"

namespace com {

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!create_)
        return E_UNEXPECTED;
    return create_(riid, ppv);
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
    if (lock)
        core::ModuleObjectCount().fetch_add(1);
    else
        core::ModuleObjectCount().fetch_sub(1);
    return S_OK;
}

HRESULT CreateClassFactory(ClassCreator create, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto factory = core::MakeCom<CClassFactory>(std::move(create));
    if (!factory)
        return E_OUTOFMEMORY;
    return factory->QueryInterface(riid, ppv);
}

} // namespace com
