// The drive list of the video DVD source: the computer's optical drives, then the folder and
// image pseudo-drives named by the profile value Devices/"Emulated Drives" (one per line; a line
// naming a folder or a ".iso" file is a DVD drive). Each entry keeps the identifier that opens
// its disc (platform/discfiles) and its volume label.
#pragma once

#include "discfiles/OpticalDrives.h"

#include <string>
#include <vector>

struct DvdDriveEntry {
    std::string text;  // as the drive list shows it: "sr0 (MOVIE_01)", "sr0 (no hay disco)"
    std::string discId; // what OpenDisc takes
    std::string label;  // the volume label; empty when there is no readable disc
};

// The lines of the profile value that name DVD pseudo-drives, in order (blank lines, lines naming
// other kinds of disc and repeated lines left out).
std::vector<std::string> DvdEmulatedDriveLines(const std::string& value);
// The entry of a folder or image pseudo-drive (its disc opened to read the label).
DvdDriveEntry MakeEmulatedDriveEntry(const std::string& path);
// Every entry: the drives first, in device order, then the pseudo-drives.
std::vector<DvdDriveEntry> ScanDvdDrives(discfiles::IOpticalDriveList& drives, const std::string& emulated);
// The profile value Devices/"Emulated Drives".
std::string ReadEmulatedDrivesSetting();
