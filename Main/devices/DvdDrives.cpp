// Drive entries of the video DVD source.
#include "devices/DvdDrives.h"

#include "dvd/DriveEntries.h"

#include "discfiles/DiscFiles.h"
#include "registry/ProfileSettings.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

bool IsIsoName(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot != std::string::npos && discfiles::SameName(std::string_view(path).substr(dot), ".iso");
}

std::string Trimmed(std::string line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string> DvdEmulatedDriveLines(const std::string& value) {
    std::vector<std::string> out;
    std::istringstream in(value);
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || std::find(out.begin(), out.end(), line) != out.end())
            continue;
        std::error_code ec;
        if (IsIsoName(line) || std::filesystem::is_directory(line, ec))
            out.push_back(line);
    }
    return out;
}

DvdDriveEntry MakeEmulatedDriveEntry(const std::string& path) {
    discfiles::OpticalDrive drive;
    drive.id = path;
    std::filesystem::path p(path);
    drive.name = p.filename().empty() ? p.parent_path().filename().string() : p.filename().string();
    if (drive.name.empty())
        drive.name = path;
    if (auto disc = discfiles::OpenDisc(path)) {
        drive.hasMedium = true;
        drive.label = disc->Label();
        // A folder has no label of its own: its name stands for it.
        if (drive.label.empty())
            drive.label = p.stem().string();
    }
    return DvdDriveEntry{dvd::FormatDriveEntry(drive), drive.id, drive.hasMedium ? drive.label : std::string()};
}

std::vector<DvdDriveEntry> ScanDvdDrives(discfiles::IOpticalDriveList& drives, const std::string& emulated) {
    std::vector<DvdDriveEntry> out;
    for (const auto& d : drives.Scan())
        out.push_back(DvdDriveEntry{dvd::FormatDriveEntry(d), d.id, d.hasMedium ? d.label : std::string()});
    for (const auto& line : DvdEmulatedDriveLines(emulated))
        out.push_back(MakeEmulatedDriveEntry(line));
    return out;
}

std::string ReadEmulatedDrivesSetting() {
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    return profile.GetProfileString("Devices", "Emulated Drives");
}
