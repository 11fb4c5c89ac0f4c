// Optical drives: the list of the computer's optical drives with their medium, label and mount
// point, behind an interface that tests replace.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace discfiles {

struct OpticalDrive {
    std::string id;         // opaque id to hand to OpenDisc (the device path)
    std::string name;       // short name for the user, e.g. "sr0"
    bool hasMedium = false; // a readable disc is in the drive
    std::string label;      // volume label; empty when unknown
    std::string mountPoint; // empty when not mounted
};

class IOpticalDriveList {
public:
    virtual ~IOpticalDriveList() = default;
    // The drives in device order.
    virtual std::vector<OpticalDrive> Scan() = 0;
};

// The system's drives: /sys/class/block/sr*, the drive status ioctl, labels through libblkid
// (else the udev label links, else the mount folder's name), mount points from mountinfo.
class SystemOpticalDriveList : public IOpticalDriveList {
public:
    struct Places {
        std::string sysBlock = "/sys/class/block";
        std::string dev = "/dev";
        std::string mountInfo = "/proc/self/mountinfo";
        std::string byLabel = "/dev/disk/by-label";
    };
    SystemOpticalDriveList();
    explicit SystemOpticalDriveList(Places places);
    std::vector<OpticalDrive> Scan() override;

private:
    Places places_;
};

// The system's drive list.
std::unique_ptr<IOpticalDriveList> CreateSystemDriveList();

} // namespace discfiles
