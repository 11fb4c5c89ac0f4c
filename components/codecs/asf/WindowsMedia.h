// The Windows Media profile objects the WMV format handler uses: a profile manager that loads a
// profile from its XML text, the profile, and the ASF writer's configuration interface.
// Only what the suite calls is backed; the other slots keep their places and answer E_NOTIMPL.
#pragma once

#include "core/Unknown.h"
#include "mediagraph/FilterInterfaces.h"

struct IWMProfile : IUnknown {
    static constexpr IID kIID = MakeGuid("{96406BDB-2B2B-11D3-B36B-00C04F6108FF}");
    STDMETHOD(GetVersion)(DWORD* version) PURE;
    STDMETHOD(GetName)(char16_t* name, DWORD* length) PURE;
    STDMETHOD(SetName)(const char16_t* name) PURE;
    STDMETHOD(GetDescription)(char16_t* text, DWORD* length) PURE;
    STDMETHOD(SetDescription)(const char16_t* text) PURE;
    STDMETHOD(GetStreamCount)(DWORD* count) PURE;
};
SUITE_DEFINE_IID(IWMProfile);

struct IWMProfileManager : IUnknown {
    static constexpr IID kIID = MakeGuid("{D16679F2-6CA0-472D-8D31-2F5D55AEE155}");
    STDMETHOD(CreateEmptyProfile)(DWORD version, IWMProfile** profile) PURE;
    STDMETHOD(LoadProfileByID)(REFGUID id, IWMProfile** profile) PURE;
    // Parses a profile in the runtime's XML profile format; NS_E_INVALID_DATA when malformed.
    STDMETHOD(LoadProfileByData)(const char16_t* xml, IWMProfile** profile) PURE;
    STDMETHOD(SaveProfile)(IWMProfile* profile, char16_t* xml, DWORD* length) PURE;
    STDMETHOD(GetSystemProfileCount)(DWORD* count) PURE;
    STDMETHOD(LoadSystemProfile)(DWORD index, IWMProfile** profile) PURE;
};
SUITE_DEFINE_IID(IWMProfileManager);

HRESULT WMCreateProfileManager(IWMProfileManager** manager);

struct IConfigAsfWriter : IUnknown {
    static constexpr IID kIID = MakeGuid("{45086030-F7E4-486A-B504-826BB5792A3B}");
    STDMETHOD(ConfigureFilterUsingProfileId)(DWORD id) PURE;
    STDMETHOD(GetCurrentProfileId)(DWORD* id) PURE;
    STDMETHOD(ConfigureFilterUsingProfileGuid)(REFGUID profile) PURE;
    STDMETHOD(GetCurrentProfileGuid)(GUID* profile) PURE;
    // Takes the streams (sizes, rates, bit rates) of a profile made by the profile manager.
    STDMETHOD(ConfigureFilterUsingProfile)(IWMProfile* profile) PURE;
    STDMETHOD(GetCurrentProfile)(IWMProfile** profile) PURE;
    STDMETHOD(SetIndexMode)(BOOL index) PURE;
    STDMETHOD(GetIndexMode)(BOOL* index) PURE;
};
SUITE_DEFINE_IID(IConfigAsfWriter);

inline constexpr HRESULT NS_E_INVALID_DATA = HRESULT(0xC00D002Fu);
inline constexpr CLSID CLSID_WMAsfWriter = MakeGuid("{7C23220E-55BB-11D3-8B16-00C04FB6BD3D}");
