// Class registration of the export's components.
#include "ExportComponents.h"

#include "AsfRegistration.h"
#include "CodecRegistration.h"
#include "StockFilters.h"
#include "StockMedia.h"
#include "mediagraph/FilterGraph.h"

#include <mutex>

namespace ravelin {

void RegisterExportComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        mg::RegisterMediaGraphClasses();
        stock::RegisterStockFilters();
        stock::RegisterStockMediaFilters();
        codecs::RegisterCodecComponents();
        codecs::RegisterAsfWriter();
    });
}

} // namespace ravelin
