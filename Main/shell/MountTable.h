// The mounted volumes the folder combo shows under "Equipo": read from /proc/self/mountinfo,
// the root file system first, then the removable volumes and the ones mounted under /media,
// /run/media and /mnt, in mount order. Removable means the block device (or the disk it is a
// partition of) says so in /sys, or sits on a USB bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell {

struct MountEntry {
    std::string mountPoint; // octal escapes of mountinfo undone ("\040" is a space)
    std::string source;     // "/dev/sdb1", "tmpfs", ...
    std::string fsType;
};

// The entries of a mountinfo text; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(const std::string& text);
std::vector<MountEntry> ReadMountInfo(const std::string& file = "/proc/self/mountinfo");

// Whether a device node ("/dev/sdb1") is removable, looked up under `sysRoot`.
bool IsRemovableDevice(const std::string& devnode, const std::string& sysRoot = "/sys");

// The mount points to show, in order; a mount point listed twice is shown once (the last mount
// over it is the one seen).
std::vector<std::string> VolumeMountPoints(const std::vector<MountEntry>& mounts,
                                           const std::function<bool(const std::string&)>& removable);

} // namespace shell
