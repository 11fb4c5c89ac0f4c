// MPEG-4 Audio, Advanced Audio Coding (AAC) files through the MP4 multiplexer.
#pragma once

#include "handlers/MPEG4TargetHandler.h"

class CM4ATargetHandler : public CMPEG4TargetHandler {
public:
    CM4ATargetHandler();

    std::string GetFileExtension() override { return "m4a"; }
    std::string GetFormatName() override { return "MPEG-4 Audio, Advanced Audio Coding (AAC)"; }
    int GetVideoCodecCount() override { return 0; }
    void GetVideoCodec(int, std::string&, GUID&) override {}
};
