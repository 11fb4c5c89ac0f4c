// The texts of the DVD drive list: "sr0 (MOVIE_01)", or "sr0 (no hay disco)" for a drive
// without a readable disc.
#pragma once

#include "discfiles/OpticalDrives.h"

#include <string>
#include <vector>

namespace dvd {

std::string FormatDriveEntry(const discfiles::OpticalDrive& drive);
std::vector<std::string> FormatDriveEntries(const std::vector<discfiles::OpticalDrive>& drives);

} // namespace dvd
