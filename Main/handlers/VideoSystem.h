// The video system setting of the per-user profile: "PAL" (default) or "NTSC".
#pragma once

#include <string>

std::string GetVideoSystem();
// True when the setting is "NTSC".
bool IsNtscVideoSystem();
