// Builders of class-description rows over a control's members: property gets and puts bound to
// a field (a put stores and redraws, as every non-stock property does), methods, and data and
// dispatch entries of the property map.
#pragma once

#include "activex/Control.h"
#include "core/Text.h"

#include <string>
#include <type_traits>

namespace ax {

// Field <-> variant, by the member's automation type.
template <typename F> void FieldToVariant(const F& f, VarType t, VARIANT* r) {
    if (!r)
        return;
    VariantInit(r);
    if constexpr (std::is_same_v<F, std::string>) {
        r->vt = VT_BSTR;
        r->bstrVal = core::AllocBstrUtf8(f);
    } else if constexpr (std::is_same_v<F, ComPtr<IPicture>>) {
        // The picture dispatch interface where the object has one, else the picture itself.
        r->vt = VT_UNKNOWN;
        r->punkVal = nullptr;
        if (f && SUCCEEDED(f->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&r->pdispVal))))
            r->vt = VT_DISPATCH;
        else if (f)
            (r->punkVal = f.Get())->AddRef();
    } else {
        r->vt = VariantTypeOf(t);
        switch (t) {
        case VarType::I2:
            r->iVal = SHORT(f);
            break;
        case VarType::UI4:
        case VarType::Color:
            r->ulVal = ULONG(f);
            break;
        case VarType::I8:
            r->llVal = LONGLONG(f);
            break;
        case VarType::Bool:
            r->boolVal = f ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VarType::R4:
            r->fltVal = FLOAT(f);
            break;
        case VarType::R8:
            r->dblVal = DOUBLE(f);
            break;
        default:
            r->lVal = LONG(f);
            break;
        }
    }
}

// `v` has already been coerced to the type.
template <typename F> void VariantToField(const VARIANT& v, VarType t, F& f) {
    if constexpr (std::is_same_v<F, std::string>) {
        f = v.vt == VT_BSTR ? core::BstrToUtf8(v.bstrVal) : std::string();
    } else if constexpr (std::is_same_v<F, ComPtr<IPicture>>) {
        f = nullptr;
        if ((v.vt == VT_UNKNOWN || v.vt == VT_DISPATCH) && v.punkVal)
            v.punkVal->QueryInterface(uuidof<IPicture>(), f.GetVoidAddress());
    } else {
        switch (t) {
        case VarType::I2:
            f = F(v.iVal);
            break;
        case VarType::UI4:
        case VarType::Color:
            f = F(v.ulVal);
            break;
        case VarType::I8:
            f = F(v.llVal);
            break;
        case VarType::Bool:
            f = F(v.boolVal != 0);
            break;
        case VarType::R4:
            f = F(v.fltVal);
            break;
        case VarType::R8:
            f = F(v.dblVal);
            break;
        default:
            f = F(v.lVal);
            break;
        }
    }
}

template <typename C, typename F> Member PropGet(std::string name, DISPID id, VarType t, F C::*field) {
    Member m{std::move(name), id, MemberKind::Get, t, {}, {}, nullptr};
    m.handler = [field, t](CControl& c, std::span<VARIANT>, VARIANT* r) {
        if (!r)
            return E_POINTER;
        FieldToVariant(static_cast<C&>(c).*field, t, r);
        return S_OK;
    };
    return m;
}

// A put that stores and redraws; `after` (optional) runs between the two and may veto the
// redraw by returning false.
template <typename C, typename F>
Member PropPut(std::string name, DISPID id, VarType t, F C::*field, std::function<bool(C&, const F& old)> after = {}) {
    Member m{std::move(name), id, MemberKind::Put, t, {}, {}, nullptr};
    m.handler = [field, t, after](CControl& c, std::span<VARIANT> args, VARIANT*) {
        C& self = static_cast<C&>(c);
        F old = self.*field;
        VariantToField(args[0], t, self.*field);
        if (!after || after(self, old))
            self.RequestRedraw();
        return S_OK;
    };
    return m;
}

// A method with the handler's own body.
inline Member Method(std::string name, DISPID id, std::vector<Arg> args, MemberHandler handler) {
    return Member{std::move(name), id, MemberKind::Method, VarType::I4, std::move(args), {}, std::move(handler)};
}

// A data entry of `width` bytes over a field.
template <typename C, typename F>
MapEntry Data(std::string name, VarType t, int width, F C::*field, bool narrow16 = false) {
    MapEntry e;
    e.name = std::move(name);
    e.kind = EntryKind::Data;
    e.type = t;
    e.width = width;
    e.narrow16 = narrow16;
    e.read = [field](const CControl& c) { return int64_t(static_cast<const C&>(c).*field); };
    e.write = [field](CControl& c, int64_t v) { static_cast<C&>(c).*field = F(v); };
    return e;
}

inline MapEntry DispatchEntry(std::string name, VarType t, DISPID id, CLSID page = {}) {
    MapEntry e;
    e.name = std::move(name);
    e.kind = EntryKind::Dispatch;
    e.type = t;
    e.dispid = id;
    e.page = page;
    return e;
}

} // namespace ax
