// M4A handler: AAC audio only; the video stream ends in the discarding sink.
#include "handlers/M4ATargetHandler.h"

#include "handlers/CodecIds.h"

#include "engine/FilterLibraryInterfaces.h"

CM4ATargetHandler::CM4ATargetHandler() : CMPEG4TargetHandler(NoProfiles{}) {
    AddProfile(10010, {CLSID_FileRenderFilter, 0, 0, 0, 0, 0}, {CLSID_AacEncoder, 0, 128},
               ExtraValues(0, 0, 0));
    SelectProfile(0);
}
