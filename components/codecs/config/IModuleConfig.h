// IModuleConfig: the parameter interface of the codec components. The suite calls SetValue,
// SetDefaultState and CommitChanges (function-table positions 8, 12 and 14); the other
// operations keep their places and answer what they can.
#pragma once

#include "core/Automation.h"
#include "core/Stream.h"
#include "core/Unknown.h"

struct IModuleConfig : IUnknown {
    static constexpr IID kIID = MakeGuid("{486F726E-4D43-49B9-8A0C-C22A2B0524E8}");
    // 3-7: persistence of the settings (not supported: E_NOTIMPL).
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;
    // 8: sets one parameter (VT_I4, VT_UI4 or VT_R8); takes effect at CommitChanges.
    STDMETHOD(SetValue)(const GUID* parameter, const VARIANT* value) PURE;
    // 9: the committed value.
    STDMETHOD(GetValue)(const GUID* parameter, VARIANT* value) PURE;
    // 10: (not supported) a description object of a parameter.
    STDMETHOD(GetParamConfig)(const GUID* parameter, IUnknown** config) PURE;
    // 11: S_OK when the component knows the parameter, E_NOTIMPL otherwise.
    STDMETHOD(IsSupported)(const GUID* parameter) PURE;
    // 12: drops every value set so far; the component's own defaults apply.
    STDMETHOD(SetDefaultState)() PURE;
    // 13: (not supported) enumeration of the parameters.
    STDMETHOD(EnumParams)(LONG* count, GUID* parameters) PURE;
    // 14: makes the values current; `reason` receives an empty VARIANT or a text on failure.
    STDMETHOD(CommitChanges)(VARIANT* reason) PURE;
    // 15: forgets values not yet committed.
    STDMETHOD(DeclineChanges)() PURE;
    // 16-19: (not supported) registry persistence and change notifications.
    STDMETHOD(SaveToRegistry)(ULONG root, const char16_t* key, BOOL preferReadable) PURE;
    STDMETHOD(LoadFromRegistry)(ULONG root, const char16_t* key, BOOL preferReadable) PURE;
    STDMETHOD(RegisterForNotifies)(IUnknown* callback) PURE;
    STDMETHOD(UnregisterFromNotifies)(IUnknown* callback) PURE;
};
SUITE_DEFINE_IID(IModuleConfig);
