// The mount table: parsing with escapes, the volumes chosen and their order, removable devices
// from a fake /sys, and this system's table against findmnt.
#include "FakeNameSpace.h"

#include "shell/MountTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

namespace shell {

TEST(MountTable, ParsesAndChoosesVolumes) {
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:5 / /proc rw - proc proc rw\n"
        "24 22 0:20 / /run rw shared:5 - tmpfs tmpfs rw\n"
        "40 24 8:17 / /run/media/u/MY\\040CARD rw shared:9 master:2 - vfat /dev/sdb1 rw\n"
        "41 22 8:33 / /srv/backup rw - ext4 /dev/sdc1 rw\n"
        "42 22 8:49 / /mnt/psp rw - vfat /dev/sdd1 rw\n"
        "43 22 8:65 / /data rw - ext4 /dev/sde1 rw\n"
        "bad line\n"
        "44 22 8:66 / /mnt/psp rw - vfat /dev/sdd2 rw\n";
    const auto mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 8u);
    EXPECT_EQ(mounts[3].mountPoint, "/run/media/u/MY CARD");
    EXPECT_EQ(mounts[3].fsType, "vfat");
    EXPECT_EQ(mounts[3].source, "/dev/sdb1");
    auto removable = [](const std::string& dev) { return dev == "/dev/sdc1"; };
    EXPECT_EQ(VolumeMountPoints(mounts, removable),
              (std::vector<std::string>{"/", "/run/media/u/MY CARD", "/srv/backup", "/mnt/psp"}));
}

TEST(MountTable, RemovableFromSys) {
    const std::string sys = test::Scratch("sys");
    auto make = [&](const std::string& dir, const char* flag) {
        std::filesystem::create_directories(sys + dir);
        if (flag)
            std::ofstream(sys + dir + "/removable") << flag << "\n";
    };
    make("/devices/pci0000:00/ata1/block/sda", "0");
    make("/devices/pci0000:00/ata1/block/sda/sda1", nullptr);
    make("/devices/pci0000:00/usb1/1-1/block/sdb", "0");
    make("/devices/pci0000:00/usb1/1-1/block/sdb/sdb1", nullptr);
    make("/devices/platform/mmc0/block/mmcblk0", "1");
    make("/devices/platform/mmc0/block/mmcblk0/mmcblk0p1", nullptr);
    std::filesystem::create_directories(sys + "/class/block");
    const std::pair<const char*, const char*> links[] = {
        {"sda1", "/devices/pci0000:00/ata1/block/sda/sda1"},
        {"sdb1", "/devices/pci0000:00/usb1/1-1/block/sdb/sdb1"},
        {"mmcblk0p1", "/devices/platform/mmc0/block/mmcblk0/mmcblk0p1"},
        {"mmcblk0", "/devices/platform/mmc0/block/mmcblk0"},
    };
    for (const auto& [name, target] : links)
        std::filesystem::create_directory_symlink(sys + target, sys + "/class/block/" + name);
    const std::pair<const char*, bool> cases[] = {
        {"/dev/sda1", false}, {"/dev/sdb1", true},   {"/dev/mmcblk0p1", true}, {"/dev/mmcblk0", true},
        {"/dev/sdz9", false}, {"tmpfs", false},      {"/dev/../etc", false},
    };
    for (const auto& [dev, expected] : cases)
        EXPECT_EQ(IsRemovableDevice(dev, sys), expected) << dev;
}

TEST(MountTable, ThisSystemsTableMatchesFindmnt) {
    const auto mounts = ReadMountInfo();
    ASSERT_FALSE(mounts.empty());
    FILE* p = popen("findmnt -rn -o TARGET 2>/dev/null", "r");
    ASSERT_TRUE(p);
    std::array<char, 4096> line{};
    int checked = 0;
    while (fgets(line.data(), int(line.size()), p)) {
        std::string target(line.data());
        target.erase(target.find_last_not_of('\n') + 1);
        if (target.find("\\x") != std::string::npos)
            continue; // findmnt's own escapes
        EXPECT_TRUE(std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& m) { return m.mountPoint == target; }))
            << target;
        ++checked;
    }
    pclose(p);
    EXPECT_GT(checked, 0);
}

} // namespace shell
