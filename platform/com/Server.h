// Helpers for in-process server libraries: a server lists its creatable classes in one table and
// exports the four self-registration functions with one macro.
//
//   static const com::ServerClass kClasses[] = {
//       {CLSID_Thing, u"Thing Class", u"Suite.Thing.1", u"Suite.Thing", com::CreateObject<CThing>},
//   };
//   SUITE_COM_SERVER(kClasses)
//
// DllRegisterServer writes every class's entries with the library's own path (ModulePathOf);
// DllUnregisterServer removes them; DllGetClassObject hands out a factory for a listed class
// (CLASS_E_CLASSNOTAVAILABLE for others); DllCanUnloadNow is S_OK while no object is alive.
#pragma once

#include "com/Com.h"
#include "core/ComObject.h"

#include <span>

namespace com {

struct ServerClass {
    CLSID clsid;
    const char16_t* friendlyName;
    const char16_t* progId;                   // may be null
    const char16_t* versionIndependentProgId; // may be null
    ClassCreator create;
};

// Creates a T (default-constructed core::ComObject) and answers riid.
template <typename T> HRESULT CreateObject(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<T> object = core::MakeCom<T>();
    if (!object)
        return E_OUTOFMEMORY;
    return object->QueryInterface(riid, ppv);
}

HRESULT ServerGetClassObject(std::span<const ServerClass> classes, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT ServerCanUnloadNow();
HRESULT ServerRegister(std::span<const ServerClass> classes, const void* addressInModule);
HRESULT ServerUnregister(std::span<const ServerClass> classes);

} // namespace com

#define SUITE_COM_EXPORT extern "C" __attribute__((visibility("default")))

#define SUITE_COM_SERVER(classTable)                                                                         \
    namespace {                                                                                              \
    const char suiteServerAnchor = 0;                                                                        \
    }                                                                                                        \
    SUITE_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {                    \
        return com::ServerGetClassObject(classTable, clsid, riid, ppv);                                      \
    }                                                                                                        \
    SUITE_COM_EXPORT HRESULT DllCanUnloadNow() {                                                             \
        return com::ServerCanUnloadNow();                                                                    \
    }                                                                                                        \
    SUITE_COM_EXPORT HRESULT DllRegisterServer() {                                                           \
        return com::ServerRegister(classTable, &suiteServerAnchor);                                          \
    }                                                                                                        \
    SUITE_COM_EXPORT HRESULT DllUnregisterServer() {                                                         \
        return com::ServerUnregister(classTable);                                                            \
    }
