// MP3 files through the filter library's MP3 writer.
#pragma once

#include "handlers/AudioFileTargetHandler.h"

class CLAMETargetHandler : public CAudioFileTargetHandler {
public:
    CLAMETargetHandler();

    std::string GetFileExtension() override { return "mp3"; }
    std::string GetFormatName() override { return "LAME MP3 Encoded Audio (MP3)"; }
    void GetAudioCodec(int index, std::string& name, GUID& clsid) override;
    // LAME encodes mono and stereo only.
    int GetMaxAudioChannels() override { return 2; }
};
