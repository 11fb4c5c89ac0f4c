// Creation of filters by class identifier for the graph (AddSourceFilter, intelligent connect):
// classes linked into the program register a creator here; the COM layer's CoCreateInstance is
// asked for the rest once it is available.
// Threads: any; the table has its own lock.
#pragma once

#include "mediagraph/FilterInterfaces.h"
#include "core/ComPtr.h"

#include <functional>

namespace mg {

using FilterCreator = std::function<HRESULT(IBaseFilter** filter)>;

void RegisterFilterFactory(REFCLSID clsid, FilterCreator create);
void UnregisterFilterFactory(REFCLSID clsid);
// The program's own creators first, then CoCreateInstance (REGDB_E_CLASSNOTREG when nobody
// provides the class).
HRESULT CreateFilter(REFCLSID clsid, IBaseFilter** filter);

} // namespace mg
