// QuickTime handler: one computer-playback profile; AVC is the only video choice.
#include "handlers/QuickTimeTargetHandler.h"

#include "handlers/CodecIds.h"

CQuickTimeTargetHandler::CQuickTimeTargetHandler() : CMPEG4TargetHandler(NoProfiles{}) {
    AddProfile(10010, {CLSID_AvcEncoder, 0, 0, 0, 0, 4000}, {CLSID_AacEncoder, 0, 128}, ExtraValues(0, 0, 4));
    SelectProfile(0);
}

void CQuickTimeTargetHandler::GetVideoCodec(int, std::string& name, GUID& clsid) {
    GetFamilyVideoCodec(0, name, clsid);
}
