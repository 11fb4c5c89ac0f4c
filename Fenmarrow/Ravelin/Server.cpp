// Ravelin: the in-process server of the timeline engine. Besides the class entries of the shared
// server helpers it registers, per class, "Programmable", its threading model, the AppID and the
// type library, and the AppID keys of the server itself.
#include "AudioSource.h"
#include "DESMapper.h"
#include "DESVideoSource.h"
#include "ServerClasses.h"
#include "Timeline.h"
#include "TimelineTrack.h"

#include "com/Server.h"
#include "core/Text.h"
#include "registry/Registry.h"

#include <atomic>
#include <string>

namespace {

const com::ServerClass kClasses[] = {
    {CLSID_TimelineTrack, u"CTimelineTrack Object", u"Ravelin.TimelineTrack.1", u"Ravelin.TimelineTrack",
     com::CreateObject<CTimelineTrack>},
    {CLSID_Timeline, u"CTimeline Object", u"Ravelin.Timeline.1", u"Ravelin.Timeline",
     com::CreateObject<CTimeline>},
    {CLSID_AudioSource, u"CAudioSource Object", u"Ravelin.AudioSource.1", u"Ravelin.AudioSource",
     com::CreateObject<CAudioSource>},
    {CLSID_DESMapper, u"CDESMapper Object", u"Ravelin.DESMapper.1", u"Ravelin.DESMapper",
     com::CreateObject<CDESMapper>},
    {CLSID_DESVideoSource, u"CDESVideoSource Object", u"Ravelin.DESVideoSource.1", u"Ravelin.DESVideoSource",
     com::CreateObject<CDESVideoSource>},
};

const char* ThreadingModel(REFCLSID clsid) {
    return clsid == CLSID_DESMapper ? "Both" : "Apartment";
}

bool SetValue(const std::string& path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = ERROR_SUCCESS;
    if (name || !value.empty())
        r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           DWORD(value.size() + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

const char kAppIdName[] = "Ravelin.DLL";

HRESULT RegisterExtras() {
    const std::string appId = core::GuidToString(LIBID_Ravelin);
    bool ok = SetValue("AppID\\" + appId, nullptr, "Ravelin") &&
              SetValue(std::string("AppID\\") + kAppIdName, "AppID", appId);
    for (const auto& c : kClasses) {
        const std::string base = "CLSID\\" + core::GuidToString(c.clsid);
        ok = ok && SetValue(base, "AppID", appId) && SetValue(base + "\\Programmable", nullptr, "") &&
             SetValue(base + "\\InprocServer32", "ThreadingModel", ThreadingModel(c.clsid)) &&
             SetValue(base + "\\TypeLib", nullptr, appId);
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

const char suiteServerAnchor = 0;

} // namespace

namespace ravelin {

HRESULT CreateServerObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (const auto& c : kClasses)
        if (c.clsid == clsid)
            return c.create(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

ULONGLONG NewClipHandle() {
    static std::atomic<ULONGLONG> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace ravelin

SUITE_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return com::ServerGetClassObject(kClasses, clsid, riid, ppv);
}

SUITE_COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::ServerCanUnloadNow();
}

SUITE_COM_EXPORT HRESULT DllRegisterServer() {
    HRESULT hr = com::ServerRegister(kClasses, &suiteServerAnchor);
    return FAILED(hr) ? hr : RegisterExtras();
}

SUITE_COM_EXPORT HRESULT DllUnregisterServer() {
    HRESULT hr = com::ServerUnregister(kClasses);
    const std::string appId = core::GuidToString(LIBID_Ravelin);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("AppID\\" + appId).c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, (std::string("AppID\\") + kAppIdName).c_str());
    return hr;
}
