// FLV handler: its two web profiles; AVC is the only video choice.
#include "handlers/FLVTargetHandler.h"

#include "handlers/CodecIds.h"

CFLVTargetHandler::CFLVTargetHandler() : CMPEG4TargetHandler(NoProfiles{}) {
    AddProfile(10030, {CLSID_AvcEncoder, 1, 320, 240, 0, 400}, {CLSID_AacEncoder, 22050, 64},
               ExtraValues(2, 0, 5));
    AddProfile(10031, {CLSID_AvcEncoder, 1, 640, 480, 0, 872}, {CLSID_AacEncoder, 44100, 128},
               ExtraValues(2, 0, 5));
    SelectProfile(0);
}

void CFLVTargetHandler::GetVideoCodec(int, std::string& name, GUID& clsid) {
    GetFamilyVideoCodec(0, name, clsid);
}
