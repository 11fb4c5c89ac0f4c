// Class registration of the transcode's components, once per process.
#include "ImportComponents.h"

#include "AsfRegistration.h"
#include "CodecRegistration.h"
#include "StockFilters.h"
#include "StockMedia.h"
#include "mediagraph/FilterGraph.h"

#include <mutex>

namespace fenmarrow {

void RegisterImportComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        mg::RegisterMediaGraphClasses();
        stock::RegisterStockFilters();
        stock::RegisterStockMediaFilters();
        codecs::RegisterCodecComponents();
        codecs::RegisterAsfWriter();
    });
}

} // namespace fenmarrow
