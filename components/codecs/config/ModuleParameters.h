// ModuleParameters: the values a component receives through its parameter interface. SetValue
// records into a pending set, SetDefaultState drops every pending and committed value, Commit
// makes the pending values current. Numbers keep their type (VT_I4, VT_UI4, VT_R8).
// Guarded by its own mutex: the user-interface thread configures, streaming threads read.
#pragma once

#include "core/Automation.h"
#include "core/Guid.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace codecs {

class ModuleParameters {
public:
    // E_POINTER for null arguments, DISP_E_BADVARTYPE for anything but VT_I4, VT_UI4, VT_R8
    // (VT_I2, VT_UI2, VT_INT, VT_UINT are taken as their 32-bit equivalents).
    HRESULT Set(const GUID* id, const VARIANT* value);
    void SetDefaults();
    void Commit();
    // E_INVALIDARG when the parameter has no committed value.
    HRESULT Get(const GUID& id, VARIANT* value) const;

    // Committed values as numbers; nullopt when not set.
    std::optional<LONG> Int(const GUID& id) const;
    std::optional<double> Real(const GUID& id) const;
    // Every value in the order of the SetValue calls since the last SetDefaultState.
    std::vector<std::pair<GUID, VARIANT>> History() const;

private:
    struct Value {
        VARTYPE vt = VT_EMPTY;
        LONG i = 0;
        double r = 0;
    };
    static VARIANT ToVariant(const Value& v);
    mutable std::mutex mutex_;
    std::map<GUID, Value> pending_;
    std::map<GUID, Value> committed_;
    std::vector<std::pair<GUID, Value>> history_;
};

} // namespace codecs
