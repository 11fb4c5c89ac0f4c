// Setting the codec components' parameters: one call per value, the VARIANT cleared after each,
// and the commit.
#pragma once

#include "core/Guid.h"
#include "core/HResult.h"
#include "core/Types.h"

struct IModuleConfig;
struct IUnknown;

HRESULT SetModuleParamI4(IModuleConfig* config, const GUID& param, LONG value);
HRESULT SetModuleParamUI4(IModuleConfig* config, const GUID& param, ULONG value);
HRESULT SetModuleParamR8(IModuleConfig* config, const GUID& param, double value);
HRESULT CommitModuleConfig(IModuleConfig* config);
HRESULT RestoreModuleDefaults(IModuleConfig* config);
