// The filter library's exports: class objects for its filters, the unload check, and
// self-registration of the classes and of their filter-category entries.
#include "FilterTable.h"

#include "com/Server.h"

#include <vector>

namespace {

const char moduleAnchor = 0;

std::vector<com::ServerClass> BuiltClasses() {
    std::vector<com::ServerClass> classes;
    for (const auto& e : wexbridge::FilterTable())
        if (e.create)
            classes.push_back({e.setup.clsid, e.templateName, nullptr, nullptr, e.create});
    return classes;
}

} // namespace

SUITE_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    static const std::vector<com::ServerClass> classes = BuiltClasses();
    return com::ServerGetClassObject(classes, clsid, riid, ppv);
}

SUITE_COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::ServerCanUnloadNow();
}

SUITE_COM_EXPORT HRESULT DllRegisterServer() {
    std::vector<com::ServerClass> classes = BuiltClasses();
    HRESULT hr = com::ServerRegister(classes, &moduleAnchor);
    if (FAILED(hr))
        return hr;
    for (const auto& e : wexbridge::FilterTable())
        if (e.create && FAILED(hr = wexbridge::RegisterFilter(e.setup)))
            return hr;
    return S_OK;
}

// Removes the entries of all twelve filters, also of those this build does not contain.
SUITE_COM_EXPORT HRESULT DllUnregisterServer() {
    HRESULT result = S_OK;
    for (const auto& e : wexbridge::FilterTable()) {
        HRESULT a = wexbridge::UnregisterFilter(e.setup.clsid);
        HRESULT b = com::UnregisterServerClass(e.setup.clsid);
        if (FAILED(a) || FAILED(b))
            result = SELFREG_E_CLASS;
    }
    return result;
}
