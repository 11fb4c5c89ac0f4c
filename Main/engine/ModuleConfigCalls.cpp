// Parameter calls on IModuleConfig.
#include "engine/ModuleConfigCalls.h"

#include "IModuleConfig.h"
#include "core/Automation.h"

namespace {

HRESULT SetValue(IModuleConfig* config, const GUID& param, VARIANT& v) {
    if (!config)
        return E_FAIL;
    const HRESULT hr = config->SetValue(&param, &v);
    VariantClear(&v);
    return hr;
}

} // namespace

HRESULT SetModuleParamI4(IModuleConfig* config, const GUID& param, LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return SetValue(config, param, v);
}

HRESULT SetModuleParamUI4(IModuleConfig* config, const GUID& param, ULONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UI4;
    v.ulVal = value;
    return SetValue(config, param, v);
}

HRESULT SetModuleParamR8(IModuleConfig* config, const GUID& param, double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return SetValue(config, param, v);
}

HRESULT CommitModuleConfig(IModuleConfig* config) {
    if (!config)
        return E_FAIL;
    VARIANT reason;
    VariantInit(&reason);
    const HRESULT hr = config->CommitChanges(&reason);
    VariantClear(&reason);
    return hr;
}

HRESULT RestoreModuleDefaults(IModuleConfig* config) {
    return config ? config->SetDefaultState() : E_FAIL;
}
