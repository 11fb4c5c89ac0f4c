// Object creation: the program's own class table first, then the registry's
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 library and its DllGetClassObject.
#include "com/Com.h"

#include "com/ClassFactory.h"
#include "com/ServerLibraries.h"
#include "core/Text.h"
#include "registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {

struct LocalClassTable {
    std::mutex mutex;
    std::unordered_map<CLSID, com::ClassCreator> classes;
};

LocalClassTable& Locals() {
    static LocalClassTable table;
    return table;
}

std::optional<com::ClassCreator> FindLocal(REFCLSID clsid) {
    auto& t = Locals();
    std::lock_guard lock(t.mutex);
    auto it = t.classes.find(clsid);
    if (it == t.classes.end())
        return std::nullopt;
    return it->second;
}

// The default value of HKCR\<path> as UTF-8; nullopt when the key or value is missing.
std::optional<std::string> ClassesDefault(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::string> out;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::string text(size, '\0');
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS) {
            text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));
            out = text;
        }
    }
    RegCloseKey(key);
    return out;
}

} // namespace

HRESULT CoInitialize(void*) {
    return S_OK;
}
HRESULT CoInitializeEx(void*, DWORD) {
    return S_OK;
}
void CoUninitialize() {}

namespace com {

void RegisterLocalClass(REFCLSID clsid, ClassCreator create) {
    auto& t = Locals();
    std::lock_guard lock(t.mutex);
    t.classes[clsid] = std::move(create);
}

void UnregisterLocalClass(REFCLSID clsid) {
    auto& t = Locals();
    std::lock_guard lock(t.mutex);
    t.classes.erase(clsid);
}

std::string ModulePathOf(const void* addressInside) {
    Dl_info info{};
    if (!::dladdr(addressInside, &info) || !info.dli_fname)
        return {};
    char* real = ::realpath(info.dli_fname, nullptr);
    if (!real)
        return info.dli_fname;
    std::string path(real);
    std::free(real);
    return path;
}

} // namespace com

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(context & CLSCTX_INPROC))
        return REGDB_E_CLASSNOTREG; // only in-process servers exist here
    if (auto local = FindLocal(clsid))
        return com::CreateClassFactory(*local, riid, ppv);
    auto path = ClassesDefault("CLSID\\" + core::GuidToString(clsid) + "\\InprocServer32");
    if (!path || path->empty())
        return REGDB_E_CLASSNOTREG;
    DllGetClassObjectFn entry = nullptr;
    std::string error;
    HRESULT hr = com::ServerLibraries::GetClassObjectEntry(*path, &entry, &error);
    if (FAILED(hr)) {
        std::fprintf(stderr, "com: class %s: %s\n", core::GuidToString(clsid).c_str(), error.c_str());
        return hr;
    }
    return entry(clsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (context & CLSCTX_INPROC)
        if (auto local = FindLocal(clsid))
            return (*local)(riid, ppv);
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(nullptr, riid, ppv);
}

HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) {
    if (!progId || !clsid)
        return E_INVALIDARG;
    *clsid = CLSID_NULL;
    std::string name = core::Utf16ToUtf8(progId);
    // A version-independent ProgID names its class directly or through CurVer; follow a few steps.
    for (int step = 0; step < 4 && !name.empty() && name.find('\\') == std::string::npos; ++step) {
        if (auto text = ClassesDefault(name + "\\CLSID")) {
            if (auto g = core::GuidFromString(*text)) {
                *clsid = *g;
                return S_OK;
            }
            return CO_E_CLASSSTRING;
        }
        auto next = ClassesDefault(name + "\\CurVer");
        if (!next)
            break;
        name = *next;
    }
    return CO_E_CLASSSTRING;
}

HRESULT CLSIDFromString(const char16_t* text, CLSID* clsid) {
    if (!text || !clsid)
        return E_INVALIDARG;
    auto g = core::GuidFromString(std::u16string_view(text));
    if (!g || text[0] != u'{') {
        *clsid = CLSID_NULL;
        return CO_E_CLASSSTRING;
    }
    *clsid = *g;
    return S_OK;
}

int StringFromGUID2(REFGUID guid, char16_t* buf, int size) {
    std::u16string s = core::GuidToU16String(guid);
    if (!buf || size < int(s.size() + 1))
        return 0;
    std::copy(s.begin(), s.end(), buf);
    buf[s.size()] = 0;
    return int(s.size() + 1);
}
