// The handler list.
#include "handlers/TargetHandlerList.h"

#include "handlers/3GPTargetHandler.h"
#include "handlers/AVITargetHandler.h"
#include "handlers/FLVTargetHandler.h"
#include "handlers/LAMETargetHandler.h"
#include "handlers/M4ATargetHandler.h"
#include "handlers/MPEG2TargetHandler.h"
#include "handlers/MPEG4TargetHandler.h"
#include "handlers/QuickTimeTargetHandler.h"
#include "handlers/WMVTargetHandler.h"
#include "handlers/WaveTargetHandler.h"

std::unique_ptr<TargetHandlerList> CreateTargetHandlerList() {
    auto list = std::make_unique<TargetHandlerList>();
    list->push_back(std::make_unique<CMPEG2TargetHandler>());
    list->push_back(std::make_unique<CMPEG4TargetHandler>());
    list->push_back(std::make_unique<CFLVTargetHandler>());
    list->push_back(std::make_unique<C3GPTargetHandler>());
    list->push_back(std::make_unique<CQuickTimeTargetHandler>());
    list->push_back(std::make_unique<CAVITargetHandler>());
    list->push_back(std::make_unique<CWMVTargetHandler>());
    list->push_back(std::make_unique<CWaveTargetHandler>());
    list->push_back(std::make_unique<CM4ATargetHandler>());
    list->push_back(std::make_unique<CLAMETargetHandler>());
    return list;
}

void DeleteTargetHandlerList(std::unique_ptr<TargetHandlerList> list) {
    if (list)
        list->clear();
}
