// Shorthand for the description rows the controls declare most: a property's get then its put.
#pragma once

#include "activex/Properties.h"

namespace controls {

template <typename C, typename F>
void GetPut(ax::ClassDesc& d, const char* name, DISPID id, ax::VarType t, F C::*field,
            std::function<bool(C&, const F&)> after = {}) {
    d.members.push_back(ax::PropGet(name, id, t, field));
    d.members.push_back(ax::PropPut<C, F>(name, id, t, field, std::move(after)));
}

} // namespace controls

namespace controls {

// The same rows over a field reached through an accessor (members of a nested model).
template <typename C, typename F>
void GetPutRef(ax::ClassDesc& d, const char* name, DISPID id, ax::VarType t, F& (*field)(C&)) {
    ax::Member get{name, id, ax::MemberKind::Get, t, {}, {}, nullptr};
    get.handler = [field, t](ax::CControl& c, std::span<VARIANT>, VARIANT* r) {
        if (!r)
            return E_POINTER;
        ax::FieldToVariant(field(static_cast<C&>(c)), t, r);
        return S_OK;
    };
    ax::Member put{name, id, ax::MemberKind::Put, t, {}, {}, nullptr};
    put.handler = [field, t](ax::CControl& c, std::span<VARIANT> args, VARIANT*) {
        ax::VariantToField(args[0], t, field(static_cast<C&>(c)));
        c.RequestRedraw();
        return S_OK;
    };
    d.members.push_back(std::move(get));
    d.members.push_back(std::move(put));
}

template <typename C, typename F>
ax::MapEntry DataRef(const char* name, ax::VarType t, int width, F& (*field)(C&)) {
    ax::MapEntry e;
    e.name = name;
    e.kind = ax::EntryKind::Data;
    e.type = t;
    e.width = width;
    e.read = [field](const ax::CControl& c) { return int64_t(field(const_cast<C&>(static_cast<const C&>(c)))); };
    e.write = [field](ax::CControl& c, int64_t v) { field(static_cast<C&>(c)) = F(v); };
    return e;
}

} // namespace controls
