// 3GP handler: six phone profiles (H.263-class MPEG-4 Part 2 and AVC) and the small option lists.
#include "handlers/3GPTargetHandler.h"

#include "handlers/CodecIds.h"

C3GPTargetHandler::C3GPTargetHandler() : CMPEG4TargetHandler(NoProfiles{}) {
    const GUID m4 = CLSID_Mpeg4Part2Encoder;
    const GUID avc = CLSID_AvcEncoder;
    const AudioSettings aac{CLSID_AacEncoder, 22050, 32};
    AddProfile(10043, {m4, 1, 128, 96, 2500, 256}, aac, ExtraValues(33, 2, 0));
    AddProfile(10044, {m4, 1, 176, 144, 2500, 284}, aac, ExtraValues(33, 2, 0));
    AddProfile(10045, {m4, 1, 352, 288, 2500, 384}, aac, ExtraValues(33, 2, 0));
    AddProfile(10040, {avc, 1, 128, 96, 2500, 200}, aac, ExtraValues(2, 2, 0));
    AddProfile(10041, {avc, 1, 176, 144, 2500, 300}, aac, ExtraValues(2, 2, 0));
    AddProfile(10042, {avc, 1, 320, 240, 2500, 300}, aac, ExtraValues(2, 2, 0));
    SelectProfile(0);
}

void C3GPTargetHandler::GetResolutions(std::vector<Resolution>& sizes) {
    for (Resolution r : {Resolution{128, 96}, {176, 144}, {320, 240}, {352, 288}})
        sizes.push_back(r);
}

void C3GPTargetHandler::GetVideoBitrateRange(int& minimum, int& maximum) {
    minimum = 64;
    maximum = 1024;
}

void C3GPTargetHandler::GetFrameRates(std::vector<int>& rates) {
    for (int r : {1100, 1500, 2500})
        rates.push_back(r);
}
