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

// Puts the video and audio renderers into this program's filter catalog as well (idempotent), so
// that rendering a decoder's output ends in them: for programs that play (the player). They are
// never registered for every program, where tools and transfers render into null renderers.
void RegisterStockRenderers();
std::vector<mg::RegisteredFilter> StockRendererRegistrations();

} // namespace stock
