// Keeps a format handler's current settings between runs: its profile index and the video and
// audio settings, in the program's profile under "<device name>\<format name>". Loading
// ignores a profile index outside the list and encoder identifiers the handler does not offer,
// and takes a stored size, frame rate, sample rate or bit rate only when it is the selected
// profile's own or one the settings dialog offers for the chosen encoders.
#pragma once

#include "handlers/TargetHandler.h"

#include "registry/ProfileSettings.h"

#include <string>

void SaveFormatSettings(const CTargetHandler& handler, registry::ProfileSettings& profile,
                        const std::string& device, const std::string& format);
// False when nothing was stored for the format (the handler is then left as it is).
bool LoadFormatSettings(CTargetHandler& handler, const registry::ProfileSettings& profile, const std::string& device,
                        const std::string& format);
