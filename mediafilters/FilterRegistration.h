// The filter library's registration data and its entry in the media-graph filter category
// (CLSID_LegacyAmFilterCategory), written through the media graph's registration helper
// (mediagraph/FilterRegistration.h, which documents the registry layout).
#pragma once

#include "core/Guid.h"
#include "core/HResult.h"

#include <utility>
#include <vector>

namespace wexbridge {

struct PinSetup {
    const char16_t* name;
    bool output;
    bool rendered;
    std::vector<std::pair<GUID, GUID>> types; // major type, subtype; GUID_NULL: any
};

struct FilterSetup {
    CLSID clsid;
    const char16_t* name;
    DWORD merit;
    std::vector<PinSetup> pins;
};

HRESULT RegisterFilter(const FilterSetup& filter);
// Removes the filter's entry; S_OK also when there was none.
HRESULT UnregisterFilter(REFCLSID clsid);

} // namespace wexbridge
