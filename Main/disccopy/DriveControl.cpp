// The computer's optical drives for the disc copy.
#include "DriveControl.h"

#include "DriveCatalog.h"
#include "EngineText.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace disccopy {
namespace {

// Unmounts the device's file system through UDisks2; a device that is not mounted, or a system
// without the service, is left as it is.
void UnmountWithUdisks(const std::string& device) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return;
    const std::string object = "/org/freedesktop/UDisks2/block_devices/" + std::filesystem::path(device).filename().string();
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    sd_bus_call_method(bus, "org.freedesktop.UDisks2", object.c_str(), "org.freedesktop.UDisks2.Filesystem", "Unmount",
                       &error, &reply, "a{sv}", 0);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
}

class SystemDriveControl : public IDriveControl {
public:
    bool HasTray(const std::string& drive) override {
        return discengines::KindOfDrive(drive) == discengines::DriveKind::Real && drive.rfind("/dev/", 0) == 0;
    }

    bool Eject(const std::string& drive, std::string& reason) override {
        UnmountWithUdisks(drive);
        const int fd = ::open(drive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            reason = discengines::text::SystemReason(errno);
            return false;
        }
        const bool ejected = ::ioctl(fd, CDROMEJECT, 0) == 0;
        if (!ejected)
            reason = discengines::text::SystemReason(errno);
        ::close(fd);
        return ejected;
    }

    bool HasMedium(const std::string& drive) override {
        const int fd = ::open(drive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool present = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK;
        ::close(fd);
        return present;
    }
};

} // namespace

std::unique_ptr<IDriveControl> CreateSystemDriveControl() { return std::make_unique<SystemDriveControl>(); }

} // namespace disccopy
