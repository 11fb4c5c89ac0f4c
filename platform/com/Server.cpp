// The self-registration exports of in-process servers, over their class tables.
#include "com/Server.h"

namespace com {

HRESULT ServerGetClassObject(std::span<const ServerClass> classes, REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (const auto& c : classes)
        if (c.clsid == clsid)
            return CreateClassFactory(c.create, riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerCanUnloadNow() {
    return core::ModuleObjectCount().load() == 0 ? S_OK : S_FALSE;
}

HRESULT ServerRegister(std::span<const ServerClass> classes, const void* addressInModule) {
    std::string path = ModulePathOf(addressInModule);
    if (path.empty())
        return SELFREG_E_CLASS;
    for (const auto& c : classes) {
        HRESULT hr =
            RegisterServerClass(c.clsid, c.friendlyName, path.c_str(), c.progId, c.versionIndependentProgId);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ServerUnregister(std::span<const ServerClass> classes) {
    HRESULT result = S_OK;
    for (const auto& c : classes) {
        HRESULT hr = UnregisterServerClass(c.clsid, c.progId, c.versionIndependentProgId);
        if (FAILED(hr))
            result = hr;
    }
    return result;
}

} // namespace com
