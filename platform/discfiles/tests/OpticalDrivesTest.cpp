// Optical drive list over a fake sysfs, device and mount table; mountinfo parsing.
#include "discfiles/MountInfo.h"
#include "discfiles/OpticalDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(MountInfo, ParsesLines) {
    const std::string text =
        "36 35 98:0 / /mnt1 rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
        "40 22 11:0 / /media/u/MY\\040DISC ro,nosuid shared:5 master:7 - udf /dev/sr0 ro,uid=1000\n"
        "garbage line\n"
        "41 22 x:1 / /bad rw - ext4 /dev/x rw\n"
        "42 22 11:1 / /media/no-optional rw - iso9660 /dev/sr1 ro";
    auto m = discfiles::ParseMountInfo(text);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].mountPoint, "/mnt1");
    EXPECT_EQ(m[0].fsType, "ext3");
    EXPECT_EQ(m[1].major, 11u);
    EXPECT_EQ(m[1].minor, 0u);
    EXPECT_EQ(m[1].mountPoint, "/media/u/MY DISC");
    EXPECT_EQ(m[1].fsType, "udf");
    EXPECT_EQ(m[1].source, "/dev/sr0");
    EXPECT_EQ(m[2].mountPoint, "/media/no-optional");
    EXPECT_EQ(discfiles::FindMountPoint(m, 11, 1).value_or(""), "/media/no-optional");
    EXPECT_FALSE(discfiles::FindMountPoint(m, 11, 2));
}

TEST(OpticalDrives, ListsDrivesWithMountAndLabel) {
    char tmpl[] = "/tmp/drivesXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    fs::path root = tmpl;
    discfiles::SystemOpticalDriveList::Places places;
    places.sysBlock = (root / "sys").string();
    places.dev = (root / "dev").string();
    places.mountInfo = (root / "mountinfo").string();
    places.byLabel = (root / "by-label").string();
    Write(root / "sys/sr10/dev", "11:10\n");
    Write(root / "sys/sr0/dev", "11:0\n");
    Write(root / "sys/sr1/dev", "11:1\n");
    Write(root / "sys/sda/dev", "8:0\n");
    Write(root / "sys/srx/dev", "8:1\n");
    // Device stand-ins: they open, but the drive status ioctl fails on them.
    Write(root / "dev/sr0", "");
    Write(root / "dev/sr1", "");
    Write(root / "mountinfo", "40 22 11:0 / /media/u/MY\\040DISC ro - udf /dev/sr0 ro\n");
    fs::create_directories(root / "by-label");
    fs::create_symlink("../dev/sr0", root / "by-label" / "MY\\x20DISC");

    discfiles::SystemOpticalDriveList list(places);
    auto drives = list.Scan();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].name, "sr0");
    EXPECT_EQ(drives[0].id, (root / "dev/sr0").string());
    EXPECT_TRUE(drives[0].hasMedium); // status unknown, but it is mounted
    EXPECT_EQ(drives[0].mountPoint, "/media/u/MY DISC");
    EXPECT_EQ(drives[0].label, "MY DISC");
    EXPECT_EQ(drives[1].name, "sr1");
    EXPECT_FALSE(drives[1].hasMedium);
    EXPECT_TRUE(drives[1].label.empty());
    EXPECT_EQ(drives[2].name, "sr10");
    EXPECT_FALSE(drives[2].hasMedium); // no device node at all
    fs::remove_all(root);
}

} // namespace
