// COM object creation: CoCreateInstance by class identifier and CLSIDFromProgID.
// A class is found first in the program's own class table (classes linked into the program,
// registered with com::RegisterLocalClass), then through the registry:
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names a shared library, which is loaded once
// (never unloaded) and asked through its exported DllGetClassObject.
#pragma once

#include "core/ComPtr.h"

#include <functional>

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Kept for the programs' start-up sequence; nothing needs initialising here.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coinit);
void CoUninitialize();

// REGDB_E_CLASSNOTREG for an unknown class; CLASS_E_NOAGGREGATION when outer is given.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID riid, void** ppv);
// HKEY_CLASSES_ROOT\<progid>\CLSID default value; CO_E_CLASSSTRING when unknown.
HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid);
// "{...}" text to CLSID; CO_E_CLASSSTRING when malformed.
HRESULT CLSIDFromString(const char16_t* text, CLSID* clsid);
// Writes "{...}" into buf of `size` characters; returns the characters written with terminator, 0 when too
// small.
int StringFromGUID2(REFGUID guid, char16_t* buf, int size);

// Exports of an in-process server library.
extern "C" {
using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
}

namespace com {

// Creates a new instance of a class, answering riid.
using ClassCreator = std::function<HRESULT(REFIID riid, void** ppv)>;

// Adds a class to this program's own class table (found before the registry).
void RegisterLocalClass(REFCLSID clsid, ClassCreator create);
void UnregisterLocalClass(REFCLSID clsid);

// A class factory over a creator function, for DllGetClassObject implementations.
HRESULT CreateClassFactory(ClassCreator create, REFIID riid, void** ppv);

template <typename I> HRESULT CreateInstance(REFCLSID clsid, ComPtr<I>& out) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<I>(), out.GetVoidAddress());
}

// Registry helpers for DllRegisterServer: writes HKCR\CLSID\{clsid} with the friendly name and
// InprocServer32 = the library's path (ThreadingModel "Both"), and optionally the ProgID keys.
HRESULT RegisterServerClass(REFCLSID clsid, const char16_t* friendlyName, const char* libraryPath,
                            const char16_t* progId = nullptr,
                            const char16_t* versionIndependentProgId = nullptr);
HRESULT UnregisterServerClass(REFCLSID clsid, const char16_t* progId = nullptr,
                              const char16_t* versionIndependentProgId = nullptr);
// Self-registration helpers: a string value of HKEY_CLASSES_ROOT\<path> (the key's default value
// when name is null), the key created as needed; and deletion of a ProgID key only while its CLSID
// value still names the class (another server may own the name now).
bool SetClassesRootString(const std::string& path, const std::string& value, const char* name = nullptr);
void DeleteProgIdOf(const std::string& progId, const std::string& clsidText);
// The path of the shared library or executable that contains `addressInside` (dladdr).
std::string ModulePathOf(const void* addressInside);

} // namespace com
