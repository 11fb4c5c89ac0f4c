// The video system setting, from Devices/"Video System" of the program's profile.
#include "handlers/VideoSystem.h"

#include "registry/ProfileSettings.h"

std::string GetVideoSystem() {
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    return profile.GetProfileString("Devices", "Video System", "PAL");
}

bool IsNtscVideoSystem() {
    return GetVideoSystem() == "NTSC";
}
