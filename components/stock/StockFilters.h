// The stock filters of this library (File Source, File Writer, null renderers, silence source): their class
// table for COM and their registration data for the filter category.
#pragma once

#include "mediagraph/FilterCatalog.h"

#include <vector>

namespace stock {

// Puts the stock filters into this program's class table and filter catalog (idempotent). Programs
// that link the library call it once: the linker drops a library nobody calls into.
void RegisterStockFilters();

// Registration data (name, merit, pins) of every stock filter.
std::vector<mg::RegisteredFilter> StockFilterRegistrations();

} // namespace stock
