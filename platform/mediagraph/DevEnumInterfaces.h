// The device-category enumeration: ICreateDevEnum gives an IEnumMoniker over a category's
// registered members; each IMoniker binds to the filter (BindToObject) or to its IPropertyBag
// (BindToStorage) with "FriendlyName" and "CLSID". IMoniker keeps only the calls the suite makes.
#pragma once

#include "core/Automation.h"
#include "mediagraph/FilterInterfaces.h"

struct IBindCtx;
struct IErrorLog;

struct IPropertyBag : IUnknown {
    static constexpr IID kIID = MakeGuid("55272A00-42CB-11CE-8135-00AA004BB851");
    // E_INVALIDARG for an unknown name; the value is a VT_BSTR.
    STDMETHOD(Read)(LPCOLESTR name, VARIANT* value, IErrorLog* log) PURE;
    STDMETHOD(Write)(LPCOLESTR name, VARIANT* value) PURE;
};
SUITE_DEFINE_IID(IPropertyBag);

struct IMoniker : IUnknown {
    static constexpr IID kIID = MakeGuid("0000000F-0000-0000-C000-000000000046");
    STDMETHOD(BindToObject)(IBindCtx* ctx, IMoniker* left, REFIID riid, void** ppv) PURE;
    STDMETHOD(BindToStorage)(IBindCtx* ctx, IMoniker* left, REFIID riid, void** ppv) PURE;
    STDMETHOD(GetDisplayName)(IBindCtx* ctx, IMoniker* left, LPOLESTR* name) PURE;
};
SUITE_DEFINE_IID(IMoniker);

struct IEnumMoniker : IUnknown {
    static constexpr IID kIID = MakeGuid("00000102-0000-0000-C000-000000000046");
    STDMETHOD(Next)(ULONG count, IMoniker** monikers, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumMoniker** out) PURE;
};
SUITE_DEFINE_IID(IEnumMoniker);

struct ICreateDevEnum : IUnknown {
    static constexpr IID kIID = MakeGuid("29840822-5B84-11D0-BD3B-00A0C911CE86");
    // S_FALSE and a null enumerator when the category has no members.
    STDMETHOD(CreateClassEnumerator)(REFCLSID category, IEnumMoniker** out, DWORD flags) PURE;
};
SUITE_DEFINE_IID(ICreateDevEnum);
