// MOV - Apple QuickTime Video files through the MP4 multiplexer.
#pragma once

#include "handlers/MPEG4TargetHandler.h"

class CQuickTimeTargetHandler : public CMPEG4TargetHandler {
public:
    CQuickTimeTargetHandler();

    std::string GetFileExtension() override { return "mov"; }
    std::string GetFormatName() override { return "MOV - Apple QuickTime Video"; }
    int GetVideoCodecCount() override { return 1; }
    void GetVideoCodec(int index, std::string& name, GUID& clsid) override;
};
