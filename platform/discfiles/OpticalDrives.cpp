// Optical drives from sysfs, the CD-ROM drive status ioctl, libblkid and mountinfo.
#include "discfiles/OpticalDrives.h"

#include "discfiles/MountInfo.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <blkid/blkid.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace discfiles {
namespace {

// The number of "srN", or -1 for other names.
int DriveNumber(const std::string& name) {
    if (name.size() < 3 || name.compare(0, 2, "sr") != 0)
        return -1;
    int n = 0;
    auto r = std::from_chars(name.data() + 2, name.data() + name.size(), n);
    return r.ec == std::errc() && r.ptr == name.data() + name.size() ? n : -1;
}

bool ReadDevNumbers(const fs::path& file, unsigned& major, unsigned& minor) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text))
        return false;
    auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    auto a = std::from_chars(text.data(), text.data() + colon, major);
    auto b = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minor);
    return a.ec == std::errc() && b.ec == std::errc();
}

// Drive status through the CD-ROM ioctl: 1 disc ready, 0 none, -1 unknown (cannot open).
int MediumStatus(const std::string& device) {
    int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    if (status < 0)
        return -1;
    return status == CDS_DISC_OK ? 1 : 0;
}

std::string BlkidLabel(const std::string& device) {
    std::string label;
    blkid_probe probe = blkid_new_probe_from_filename(device.c_str());
    if (!probe)
        return label;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
    const char* value = nullptr;
    if (blkid_do_safeprobe(probe) == 0 && blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0 && value)
        label = value;
    blkid_free_probe(probe);
    return label;
}

// udev's label links name the label with \xNN escapes.
std::string UnescapeUdev(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned v = 0;
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
            std::from_chars(s.data() + i + 2, s.data() + i + 4, v, 16).ptr == s.data() + i + 4) {
            out += char(v);
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
}

std::string LinkLabel(const std::string& byLabel, const std::string& device) {
    std::error_code ec;
    fs::path target = fs::weakly_canonical(device, ec);
    if (ec)
        return {};
    for (fs::directory_iterator it(byLabel, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (fs::weakly_canonical(it->path(), ec2) == target && !ec2)
            return UnescapeUdev(it->path().filename().string());
    }
    return {};
}

} // namespace

SystemOpticalDriveList::SystemOpticalDriveList() = default;
SystemOpticalDriveList::SystemOpticalDriveList(Places places) : places_(std::move(places)) {}

std::vector<OpticalDrive> SystemOpticalDriveList::Scan() {
    std::vector<std::pair<int, std::string>> names;
    std::error_code ec;
    for (fs::directory_iterator it(places_.sysBlock, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (int n = DriveNumber(name); n >= 0)
            names.emplace_back(n, name);
    }
    std::sort(names.begin(), names.end());
    auto mounts = ReadMountInfo(places_.mountInfo);

    std::vector<OpticalDrive> drives;
    for (const auto& [number, name] : names) {
        OpticalDrive d;
        d.name = name;
        d.id = (fs::path(places_.dev) / name).string();
        unsigned major = 0, minor = 0;
        if (ReadDevNumbers(fs::path(places_.sysBlock) / name / "dev", major, minor))
            d.mountPoint = FindMountPoint(mounts, major, minor).value_or(std::string());
        int status = MediumStatus(d.id);
        d.hasMedium = status == 1 || (status < 0 && !d.mountPoint.empty());
        if (d.hasMedium) {
            d.label = BlkidLabel(d.id);
            if (d.label.empty())
                d.label = LinkLabel(places_.byLabel, d.id);
            if (d.label.empty() && !d.mountPoint.empty())
                d.label = fs::path(d.mountPoint).filename().string();
        }
        drives.push_back(std::move(d));
    }
    return drives;
}

std::unique_ptr<IOpticalDriveList> CreateSystemDriveList() { return std::make_unique<SystemOpticalDriveList>(); }

} // namespace discfiles
