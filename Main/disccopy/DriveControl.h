// What the disc copy asks of the target drive between the copy and the burn: whether it has a
// tray at all (a pseudo-drive, a file written like a disc, has none), ejecting its medium (after
// unmounting it through UDisks2) and whether a medium is in it. An interface the tests replace.
#pragma once

#include <memory>
#include <string>

namespace disccopy {

class IDriveControl {
public:
    virtual ~IDriveControl() = default;
    virtual bool HasTray(const std::string& drive) = 0;
    // False (with the system's reason) when the medium could not be ejected.
    virtual bool Eject(const std::string& drive, std::string& reason) = 0;
    virtual bool HasMedium(const std::string& drive) = 0;
};

// The computer's drives: a device path has a tray; the medium is unmounted with UDisks2's
// Filesystem.Unmount over the system bus (when it is mounted and the bus answers), ejected with
// CDROMEJECT and looked for with CDROM_DRIVE_STATUS.
std::unique_ptr<IDriveControl> CreateSystemDriveControl();

} // namespace disccopy
