// The audio engine's in-process server: the engine, clip object and the two import filters, and
// the import-filter list of the editing program (HKEY_LOCAL_MACHINE "Software\Pellix\Fenmarrow\Import
// Filters"), which registration fills with the filters' class identifiers and
// unregistration empties of them.
#include "AudioBufferObjects.h"
#include "AudioCoreEngine.h"
#include "ImportFilter.h"

#include "com/Server.h"
#include "core/Text.h"
#include "registry/Registry.h"

#include <string>

namespace {

using namespace audioengine;

const com::ServerClass kClasses[] = {
    {CLSID_AudioCoreEngine, u"AudioCoreEngine", u"AudioEngine.AudioCoreEngine.1", u"AudioEngine.AudioCoreEngine",
     com::CreateObject<CAudioCoreEngine>},
    {CLSID_AudioClipObject, u"AudioClipObject", u"AudioEngine.AudioClipObject.1", u"AudioEngine.AudioClipObject",
     com::CreateObject<CAudioClipObject>},
    {CLSID_SndFileImportFilter, u"Sound File Import Filter", u"AudioEngine.SndFileImport.1",
     u"AudioEngine.SndFileImport", com::CreateObject<CSndFileImportFilter>},
    {CLSID_FFmpegImportFilter, u"FFmpeg Audio Import Filter", u"AudioEngine.FFmpegImport.1",
     u"AudioEngine.FFmpegImport", com::CreateObject<CFFmpegImportFilter>},
};

// Value name and class of each filter in the list, in the order they are listed.
const std::pair<const char*, CLSID> kListedFilters[] = {
    {"SndFile", CLSID_SndFileImportFilter},
    {"FFmpeg", CLSID_FFmpegImportFilter},
};

const char suiteServerAnchor = 0;

HRESULT RegisterFilterList() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kImportFilterKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    LONG r = ERROR_SUCCESS;
    for (const auto& [name, clsid] : kListedFilters) {
        const std::string text = core::GuidToString(clsid);
        if (r == ERROR_SUCCESS)
            r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               DWORD(text.size() + 1));
    }
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

void UnregisterFilterList() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kImportFilterKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    for (const auto& entry : kListedFilters)
        RegDeleteValueA(key, entry.first);
    RegCloseKey(key);
}

} // namespace

SUITE_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return com::ServerGetClassObject(kClasses, clsid, riid, ppv);
}

SUITE_COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::ServerCanUnloadNow();
}

SUITE_COM_EXPORT HRESULT DllRegisterServer() {
    HRESULT hr = com::ServerRegister(kClasses, &suiteServerAnchor);
    return FAILED(hr) ? hr : RegisterFilterList();
}

SUITE_COM_EXPORT HRESULT DllUnregisterServer() {
    UnregisterFilterList();
    return com::ServerUnregister(kClasses);
}
