// Drive list texts.
#include "dvd/DriveEntries.h"

#include "dvd/DvdStrings.h"

#include <string_view>


namespace dvd {

std::string FormatDriveEntry(const discfiles::OpticalDrive& drive) {
    if (drive.hasMedium && !drive.label.empty())
        return drive.name + " (" + drive.label + ")";
    const std::string_view format = kStrNoDisc.text;
    const std::size_t at = format.find("%s");
    return std::string(format.substr(0, at)) + drive.name + std::string(format.substr(at + 2));
}

std::vector<std::string> FormatDriveEntries(const std::vector<discfiles::OpticalDrive>& drives) {
    std::vector<std::string> out;
    for (const auto& d : drives)
        out.push_back(FormatDriveEntry(d));
    return out;
}

} // namespace dvd
