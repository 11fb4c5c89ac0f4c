// The recorded parameter values of a component.
#include "ModuleParameters.h"

namespace codecs {

HRESULT ModuleParameters::Set(const GUID* id, const VARIANT* value) {
    if (!id || !value)
        return E_POINTER;
    Value v;
    switch (value->vt) {
    case VT_I4:
    case VT_INT:
        v = {VT_I4, value->lVal, double(value->lVal)};
        break;
    case VT_UI4:
    case VT_UINT:
        v = {VT_UI4, LONG(value->ulVal), double(value->ulVal)};
        break;
    case VT_I2:
        v = {VT_I4, value->iVal, double(value->iVal)};
        break;
    case VT_UI2:
        v = {VT_UI4, value->uiVal, double(value->uiVal)};
        break;
    case VT_R8:
        v = {VT_R8, LONG(value->dblVal), value->dblVal};
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    std::lock_guard lock(mutex_);
    pending_[*id] = v;
    history_.emplace_back(*id, v);
    return S_OK;
}

void ModuleParameters::SetDefaults() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    committed_.clear();
    history_.clear();
}

void ModuleParameters::Commit() {
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : pending_)
        committed_[id] = v;
    pending_.clear();
}

VARIANT ModuleParameters::ToVariant(const Value& v) {
    VARIANT out;
    out.vt = v.vt;
    if (v.vt == VT_R8)
        out.dblVal = v.r;
    else
        out.lVal = v.i;
    return out;
}

HRESULT ModuleParameters::Get(const GUID& id, VARIANT* value) const {
    if (!value)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    auto it = committed_.find(id);
    if (it == committed_.end())
        return E_INVALIDARG;
    *value = ToVariant(it->second);
    return S_OK;
}

std::optional<LONG> ModuleParameters::Int(const GUID& id) const {
    std::lock_guard lock(mutex_);
    auto it = committed_.find(id);
    if (it == committed_.end())
        return std::nullopt;
    return it->second.vt == VT_R8 ? LONG(it->second.r) : it->second.i;
}

std::optional<double> ModuleParameters::Real(const GUID& id) const {
    std::lock_guard lock(mutex_);
    auto it = committed_.find(id);
    if (it == committed_.end())
        return std::nullopt;
    return it->second.r;
}

std::vector<std::pair<GUID, VARIANT>> ModuleParameters::History() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<GUID, VARIANT>> out;
    for (const auto& [id, v] : history_)
        out.emplace_back(id, ToVariant(v));
    return out;
}

} // namespace codecs
