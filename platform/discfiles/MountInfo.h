// MountInfo: the mount table of the process (/proc/self/mountinfo), to find where a device is
// mounted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace discfiles {

struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string mountPoint; // octal escapes (\040 for a space) decoded
    std::string fsType;
    std::string source;
};

// Parses mountinfo text; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);
// The entries of the file (empty when it cannot be read).
std::vector<MountEntry> ReadMountInfo(const std::string& path = "/proc/self/mountinfo");
// The first mount point of the device numbers.
std::optional<std::string> FindMountPoint(const std::vector<MountEntry>& mounts, unsigned major, unsigned minor);

} // namespace discfiles
