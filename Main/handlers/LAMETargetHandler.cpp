// MP3 files through the filter library's MP3 writer.
#include "handlers/LAMETargetHandler.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/StringTable.h"

CLAMETargetHandler::CLAMETargetHandler() : CAudioFileTargetHandler(CLSID_Mp3Writer) {}

void CLAMETargetHandler::GetAudioCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(10063);
    clsid = GUID_NULL;
}
