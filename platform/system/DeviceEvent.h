// Block-device arrival and removal as the platform's device-change notifications: a window
// registered with the DeviceNotifier gets WM_DEVICECHANGE with wParam DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE and lParam naming a DeviceEvent record (GetDeviceEvent).
#pragma once

#include "core/Types.h"

#include <map>
#include <optional>
#include <string>

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBTF_MEDIA = 0x0001; // the change is of the media in a drive, not of the drive

namespace sys {

// A device's properties as udev reports them (DEVNAME, DEVTYPE, ID_CDROM, ...).
using DeviceProperties = std::map<std::string, std::string>;

struct DeviceEvent {
    WPARAM type = 0;     // DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE
    DWORD flags = 0;     // DBTF_MEDIA for a disc inserted into or taken out of an optical drive
    std::string devnode; // "/dev/sr0", "/dev/sdb1"
    std::string devtype; // "disk" or "partition"
    bool optical = false;
    bool mediaPresent = false; // optical drives: a disc is in the drive
    std::string label;         // file-system label, when known
    std::string fsType;        // file-system type, when known
};

// Turns a udev block event ("add", "remove", "change") into a notification: add and remove of a
// device, and for optical drives a media change (change with DISK_MEDIA_CHANGE=1). Other events
// and events without a device node give nullopt.
std::optional<DeviceEvent> ParseBlockEvent(const std::string& action, const DeviceProperties& props);

} // namespace sys
