// Registry entries of an in-process server's classes (used by DllRegisterServer and
// DllUnregisterServer): HKCR\CLSID\{clsid}, its InprocServer32 and the ProgID keys.
#include "com/Com.h"

#include "core/Text.h"
#include "registry/Registry.h"

#include <cstring>
#include <strings.h>

namespace {

std::string Utf8(const char16_t* s) {
    return s ? core::Utf16ToUtf8(s) : std::string();
}

} // namespace

namespace com {

bool SetClassesRootString(const std::string& path, const std::string& value, const char* name) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            DWORD(value.size() + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

void DeleteProgIdOf(const std::string& progId, const std::string& clsidText) {
    if (progId.empty() || progId.find('\\') != std::string::npos)
        return;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (progId + "\\CLSID").c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char buf[64] = {};
        DWORD size = sizeof buf - 1;
        LONG r = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(key);
        if (r != ERROR_SUCCESS || strcasecmp(buf, clsidText.c_str()) != 0)
            return;
    }
    RegDeleteTreeA(HKEY_CLASSES_ROOT, progId.c_str());
}

HRESULT RegisterServerClass(REFCLSID clsid, const char16_t* friendlyName, const char* libraryPath,
                            const char16_t* progId, const char16_t* versionIndependentProgId) {
    if (!libraryPath || !*libraryPath)
        return E_INVALIDARG;
    std::string id = core::GuidToString(clsid);
    std::string base = "CLSID\\" + id;
    std::string friendly = Utf8(friendlyName);
    std::string prog = Utf8(progId);
    std::string vi = Utf8(versionIndependentProgId);
    bool ok = SetClassesRootString(base, friendly) && SetClassesRootString(base + "\\InprocServer32", libraryPath) &&
              SetClassesRootString(base + "\\InprocServer32", "Both", "ThreadingModel");
    if (ok && !prog.empty())
        ok = SetClassesRootString(base + "\\ProgID", prog) && SetClassesRootString(prog, friendly) &&
             SetClassesRootString(prog + "\\CLSID", id);
    if (ok && !vi.empty()) {
        ok = SetClassesRootString(base + "\\VersionIndependentProgID", vi) && SetClassesRootString(vi, friendly) &&
             SetClassesRootString(vi + "\\CLSID", id);
        if (ok && !prog.empty())
            ok = SetClassesRootString(vi + "\\CurVer", prog);
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServerClass(REFCLSID clsid, const char16_t* progId,
                              const char16_t* versionIndependentProgId) {
    std::string id = core::GuidToString(clsid);
    DeleteProgIdOf(Utf8(progId), id);
    DeleteProgIdOf(Utf8(versionIndependentProgId), id);
    LONG r = RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + id).c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

} // namespace com
