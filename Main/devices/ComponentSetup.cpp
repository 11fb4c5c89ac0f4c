// Class registration of the components the transfers create.
#include "devices/ComponentSetup.h"

#include "AsfRegistration.h"
#include "CodecRegistration.h"
#include "DiscEngineClasses.h"
#include "MediaInfoObject.h"
#include "StockFilters.h"
#include "StockMedia.h"
#include "com/Com.h"
#include "mediagraph/FilterGraph.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

#include <mutex>

void RegisterTransferComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        mg::RegisterMediaGraphClasses();
        stock::RegisterStockFilters();
        stock::RegisterStockMediaFilters();
        codecs::RegisterCodecComponents();
        codecs::RegisterAsfWriter();
        mediainfo::RegisterMediaInfoClass();
        discengines::RegisterDiscEngineClasses();
    });
}
