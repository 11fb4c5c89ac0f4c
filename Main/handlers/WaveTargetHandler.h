// WAV files through the filter library's WAV writer.
#pragma once

#include "handlers/AudioFileTargetHandler.h"

class CWaveTargetHandler : public CAudioFileTargetHandler {
public:
    CWaveTargetHandler();

    std::string GetFileExtension() override { return "wav"; }
    std::string GetFormatName() override { return "Wave Audio (WAV)"; }
    void GetAudioCodec(int index, std::string& name, GUID& clsid) override;
};
