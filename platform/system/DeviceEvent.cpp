// Mapping of udev block events onto device-change notifications.
#include "system/DeviceEvent.h"

namespace sys {
namespace {

std::string Get(const DeviceProperties& p, const char* key) {
    auto it = p.find(key);
    return it == p.end() ? std::string() : it->second;
}

} // namespace

std::optional<DeviceEvent> ParseBlockEvent(const std::string& action, const DeviceProperties& props) {
    DeviceEvent e;
    e.devnode = Get(props, "DEVNAME");
    if (e.devnode.empty())
        return std::nullopt;
    if (e.devnode.front() != '/')
        e.devnode = "/dev/" + e.devnode;
    e.devtype = Get(props, "DEVTYPE");
    e.optical = Get(props, "ID_CDROM") == "1";
    e.mediaPresent = Get(props, "ID_CDROM_MEDIA") == "1";
    e.label = Get(props, "ID_FS_LABEL");
    e.fsType = Get(props, "ID_FS_TYPE");

    if (action == "add") {
        e.type = DBT_DEVICEARRIVAL;
    } else if (action == "remove") {
        e.type = DBT_DEVICEREMOVECOMPLETE;
    } else if (action == "change" && e.optical && Get(props, "DISK_MEDIA_CHANGE") == "1") {
        e.type = e.mediaPresent ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
        e.flags = DBTF_MEDIA;
    } else {
        return std::nullopt;
    }
    return e;
}

} // namespace sys
