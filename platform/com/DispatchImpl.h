// com::DispatchImpl<T, I>: implements IDispatch (or a dual interface I derived from it) by a table
// of (name, DISPID, handler) that T provides:
//
//   class CCounter : public core::ComObject<com::DispatchImpl<CCounter, ICounter>> {
//   public:
//       static std::span<const com::DispatchEntry<CCounter>> DispatchTable();
//       HRESULT OnCount(WORD flags, DISPPARAMS& params, VARIANT* result);
//   protected:
//       HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override { return QueryDispatch(riid, ppv); }
//   };
//
// Names compare case-insensitively (ASCII). Invoke of an unknown DISPID gives
// DISP_E_MEMBERNOTFOUND; the handler gets the flags, the arguments (never null) and the result
// slot (may be null). No type information is offered (GetTypeInfoCount answers 0).
#pragma once

#include "com/Dispatch.h"

#include <span>

namespace com {

template <typename T> struct DispatchEntry {
    const char16_t* name;
    DISPID id;
    HRESULT (T::*handler)(WORD flags, DISPPARAMS& params, VARIANT* result);
};

// The i-th argument in call order (DISPPARAMS keeps them reversed); null when absent.
inline VARIANT* DispatchArg(DISPPARAMS& params, UINT i) {
    return i < params.cArgs ? &params.rgvarg[params.cArgs - 1 - i] : nullptr;
}

template <typename T, typename I = IDispatch> class DispatchImpl : public I {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (!names || !ids)
            return E_POINTER;
        if (count == 0)
            return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        const DispatchEntry<T>* e = Find(names[0]);
        if (!e)
            return DISP_E_UNKNOWNNAME;
        ids[0] = e->id;
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME; // named parameters are not supported
    }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        DISPPARAMS none;
        for (const auto& e : T::DispatchTable())
            if (e.id == id)
                return (static_cast<T*>(this)->*e.handler)(flags, params ? *params : none, result);
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    // For T's QueryInterfaceExtra: answers IDispatch through I.
    HRESULT QueryDispatch(REFIID riid, void** ppv) {
        if (riid != IID_IDispatch)
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        this->AddRef();
        return S_OK;
    }

private:
    static const DispatchEntry<T>* Find(const char16_t* name) {
        if (!name)
            return nullptr;
        for (const auto& e : T::DispatchTable()) {
            const char16_t* a = e.name;
            const char16_t* b = name;
            auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
            while (*a && lower(*a) == lower(*b))
                ++a, ++b;
            if (!*a && !*b)
                return &e;
        }
        return nullptr;
    }
};

} // namespace com
