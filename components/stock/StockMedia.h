// The stock splitter and stock decoders: what the platform itself reads and decodes for a path
// that no outside component takes (AVI, ASF/WMV/WMA, WAVE, FLV, MPEG audio, raw AAC, elementary
// MPEG video, DV, Matroska...), over libavformat and libavcodec. Their merits rank them below
// the outside demultiplexers and decoders, so intelligent connection tries those first.
#pragma once

#include "core/Guid.h"

#include "mediagraph/FilterCatalog.h"

#include <vector>

namespace stock {

inline constexpr CLSID CLSID_StockSplitter = MakeGuid("{5E2B7C41-0A9D-4F36-8C1B-2D7F4A9E6B10}");
inline constexpr CLSID CLSID_StockVideoDecoder = MakeGuid("{5E2B7C42-0A9D-4F36-8C1B-2D7F4A9E6B10}");
inline constexpr CLSID CLSID_StockAudioDecoder = MakeGuid("{5E2B7C43-0A9D-4F36-8C1B-2D7F4A9E6B10}");

// Puts the splitter and the decoders into this program's filter factory, class table and filter
// catalog (idempotent; any thread, before graphs are built).
void RegisterStockMediaFilters();

// Their registration data (name, merit, pins).
std::vector<mg::RegisteredFilter> StockMediaRegistrations();

} // namespace stock
