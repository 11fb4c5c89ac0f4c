// FLV - Flash Video files through the MP4 multiplexer.
#pragma once

#include "handlers/MPEG4TargetHandler.h"

class CFLVTargetHandler : public CMPEG4TargetHandler {
public:
    CFLVTargetHandler();

    std::string GetFileExtension() override { return "flv"; }
    std::string GetFormatName() override { return "FLV - Flash Video"; }
    int GetVideoCodecCount() override { return 1; }
    void GetVideoCodec(int index, std::string& name, GUID& clsid) override;
};
