// Emulated drive lines and the kinds of drive identifiers.
#include "DriveCatalog.h"

#include <gtest/gtest.h>

using namespace discengines;

TEST(DriveCatalog, EmulatedDriveLines) {
    auto drives = ParseEmulatedDrives("stdio:/tmp/a.img\t1000\n\ncue:/tmp/d.cue\r\n/dev/sr0\nstdio:/tmp/b\tlots\nstdio:");
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].id, "stdio:/tmp/a.img");
    EXPECT_EQ(drives[0].capacity, 1000u);
    EXPECT_EQ(drives[0].name, "stdio:/tmp/a.img (unidad emulada)");
    EXPECT_EQ(drives[1].kind, DriveKind::Cue);
    EXPECT_FALSE(drives[1].capacity);
    EXPECT_EQ(drives[2].id, "stdio:/tmp/b");
    EXPECT_FALSE(drives[2].capacity);
}

TEST(DriveCatalog, IdentifiersAndImagePaths) {
    EXPECT_TRUE(IsDriveIdentifier("/dev/sr0"));
    EXPECT_TRUE(IsDriveIdentifier("stdio:/x"));
    EXPECT_TRUE(IsDriveIdentifier("cue:/x.cue"));
    EXPECT_FALSE(IsDriveIdentifier("/home/u/disc.iso"));
    EXPECT_EQ(EmulatedPath("cue:/x.cue"), "/x.cue");
}

TEST(DriveCatalog, AddedDrivesAreListedAfterTheOthers) {
    AddEmulatedDrive("stdio:/tmp/catalog-test.img", 5);
    AddEmulatedDrive("stdio:/tmp/catalog-test.img", 7);
    auto burners = ListBurners();
    ASSERT_FALSE(burners.empty());
    EXPECT_EQ(burners.back().id, "stdio:/tmp/catalog-test.img");
    EXPECT_EQ(burners.back().capacity, 7u);
    EXPECT_EQ(DescribeDrive("stdio:/tmp/catalog-test.img").capacity, 7u);
}
