// Registry keys of control classes, written through the registry store.
#include "Registration.h"

#include "com/Com.h"
#include "core/Guid.h"
#include "registry/Registry.h"


namespace ax {
namespace {

bool Set(const std::string& path, const std::string& value, const char* name = nullptr) {
    return com::SetClassesRootString(path, value, name);
}

bool CreateKey(const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool RegisterClass(const LibraryIdentity& lib, const ClassDesc& c, const std::string& module) {
    const std::string id = core::GuidToString(c.clsid);
    const std::string friendly = c.FriendlyName();
    const std::string prog = c.progId, vi = c.VersionIndependentProgId();
    const std::string base = "CLSID\\" + id;
    bool ok = Set(prog, friendly) && Set(prog + "\\CLSID", id);
    ok = ok && Set(vi, friendly) && Set(vi + "\\CLSID", id) && Set(vi + "\\CurVer", prog);
    ok = ok && Set(base, friendly) && Set(base + "\\ProgID", prog) && Set(base + "\\VersionIndependentProgID", vi);
    ok = ok && Set(base + "\\InprocServer32", module) && Set(base + "\\InprocServer32", "apartment", "ThreadingModel");
    ok = ok && Set(base, core::GuidToString(lib.typeLibrary.libid), "AppID");
    ok = ok && Set(base + "\\TypeLib", core::GuidToString(lib.typeLibrary.libid));
    if (c.isControl) {
        ok = ok && CreateKey(base + "\\Control") && Set(base + "\\ToolboxBitmap32", module + ", 1");
        ok = ok && Set(base + "\\MiscStatus", "0") && Set(base + "\\MiscStatus\\1", "131473");
        ok = ok && Set(base + "\\Version", "1.0");
    } else {
        ok = ok && CreateKey(base + "\\Programmable");
    }
    return ok;
}

std::string TypeLibVersion(const TypeLibraryInfo& t) {
    return std::to_string(t.major) + "." + std::to_string(t.minor);
}

} // namespace

HRESULT RegisterControlLibrary(const LibraryIdentity& lib, std::span<const ClassDesc* const> classes,
                               const std::string& modulePath) {
    if (modulePath.empty())
        return SELFREG_E_CLASS;
    for (const ClassDesc* c : classes)
        if (!RegisterClass(lib, *c, modulePath))
            return SELFREG_E_CLASS;
    const std::string appid = core::GuidToString(lib.typeLibrary.libid);
    bool ok = Set("AppID\\" + appid, lib.appName) && Set("AppID\\" + lib.moduleKey, appid, "AppID");
    // The type library's own keys: name, help directory and the module that carries it.
    const std::string tl = "TypeLib\\" + appid + "\\" + TypeLibVersion(lib.typeLibrary);
    ok = ok && Set(tl, lib.typeLibrary.help) && Set(tl + "\\0\\win32", modulePath) && Set(tl + "\\FLAGS", "0");
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterControlLibrary(const LibraryIdentity& lib, std::span<const ClassDesc* const> classes) {
    HRESULT result = S_OK;
    for (const ClassDesc* c : classes) {
        const std::string id = core::GuidToString(c->clsid);
        com::DeleteProgIdOf(c->progId, id);
        com::DeleteProgIdOf(c->VersionIndependentProgId(), id);
        LONG r = RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + id).c_str());
        if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND)
            result = SELFREG_E_CLASS;
    }
    const std::string appid = core::GuidToString(lib.typeLibrary.libid);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("AppID\\" + appid).c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("AppID\\" + lib.moduleKey).c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("TypeLib\\" + appid).c_str());
    return result;
}

HRESULT ControlClassObject(std::span<const ClassDesc* const> classes, REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (const ClassDesc* c : classes)
        if (c->clsid == clsid) {
            if (!c->create)
                return CLASS_E_CLASSNOTAVAILABLE;
            return com::CreateClassFactory(c->create, riid, ppv);
        }
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace ax
