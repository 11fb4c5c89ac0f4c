// Registration of media-graph filters in the filter category of the registry store, so the graph
// can find them by name, merit and pin types:
//
//   HKCR\CLSID\{083863F1-70DE-11D0-BD40-00A0C911CE86}\Instance\{filter clsid}
//       FriendlyName (REG_SZ), CLSID (REG_SZ), Merit (REG_DWORD)
//       Pins\<nn>            Name (REG_SZ), Direction (REG_DWORD, 0 input, 1 output),
//                            Rendered (REG_DWORD, 0 or 1)
//       Pins\<nn>\Types\<nn> Major (REG_SZ), Subtype (REG_SZ); GUID_NULL stands for any
//
// <nn> is the two-digit position (00, 01, ...). Filters registered without pins have no Pins key.
#pragma once

#include "core/Guid.h"
#include "core/HResult.h"

#include <span>
#include <vector>

namespace wexbridge {

struct PinSetup {
    const char16_t* name;
    bool output;
    bool rendered;
    std::vector<std::pair<GUID, GUID>> types; // major type, subtype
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
