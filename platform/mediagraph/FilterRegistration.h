// Registration of media-graph filters in the registry store (what a filter library's
// DllRegisterServer writes) and reading it back for the catalog and the device enumerator.
//
// Layout, per filter, under HKEY_CLASSES_ROOT\CLSID\{category}\Instance\{filter clsid}:
//   "FriendlyName" (REG_SZ), "CLSID" (REG_SZ "{...}"), "Merit" (REG_DWORD),
//   Pins\<n> (n = 0, 1, ...): "Name" (REG_SZ), "Direction" (REG_DWORD 0 input, 1 output),
//   "Rendered" (REG_DWORD), "Types" (REG_MULTI_SZ of "{major}/{subtype}", null GUIDs = any).
// Each category is listed under HKCR\CLSID\{CLSID_ActiveMovieCategories}\Instance\{category}.
// The filters' class keys (InprocServer32) are written by the COM server helpers.
#pragma once

#include "mediagraph/FilterCatalog.h"

#include <vector>

namespace mg {

HRESULT RegisterFilter(const RegisteredFilter& filter);
HRESULT UnregisterFilter(REFCLSID category, REFCLSID clsid);
HRESULT RegisterFilters(const std::vector<RegisteredFilter>& filters);
HRESULT UnregisterFilters(const std::vector<RegisteredFilter>& filters);
// Every filter registered in `category`, in registration order.
std::vector<RegisteredFilter> ReadRegisteredFilters(REFCLSID category);
// Every registered filter of every category.
std::vector<RegisteredFilter> ReadAllRegisteredFilters();

} // namespace mg
