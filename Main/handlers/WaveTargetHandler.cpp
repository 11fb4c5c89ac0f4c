// WAV files through the filter library's WAV writer.
#include "handlers/WaveTargetHandler.h"

#include "engine/FilterLibraryInterfaces.h"
#include "engine/StringTable.h"

CWaveTargetHandler::CWaveTargetHandler() : CAudioFileTargetHandler(CLSID_WavWriter) {}

void CWaveTargetHandler::GetAudioCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(10064);
    clsid = GUID_NULL;
}
