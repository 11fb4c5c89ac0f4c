// IUnknown and the conventions every COM interface of the suite follows: each interface struct
// names its identifier as a static constexpr member `kIID` (so ComPtr and QueryInterface helpers
// can find it), and the IID_x constant is defined beside it for code that passes it explicitly.
#pragma once

#include "core/Guid.h"
#include "core/HResult.h"

#define STDMETHODCALLTYPE
#define STDMETHOD(name) virtual HRESULT STDMETHODCALLTYPE name
#define STDMETHOD_(type, name) virtual type STDMETHODCALLTYPE name
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0

// Declares `inline constexpr IID IID_<name> = <name>::kIID;` after an interface definition.
#define SUITE_DEFINE_IID(name) inline constexpr IID IID_##name = name::kIID

struct IUnknown {
    static constexpr IID kIID = MakeGuid("00000000-0000-0000-C000-000000000046");
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

protected:
    ~IUnknown() = default; // objects are destroyed through Release only
};
SUITE_DEFINE_IID(IUnknown);
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
    static constexpr IID kIID = MakeGuid("00000001-0000-0000-C000-000000000046");
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** ppv) PURE;
    STDMETHOD(LockServer)(BOOL lock) PURE;
};
SUITE_DEFINE_IID(IClassFactory);

// Identifier of an interface type, for templates.
template <typename I> constexpr const IID& uuidof() { return I::kIID; }
