// Mount-table changes become "add" and "remove" notifications of the volume's device, in the
// form the device notifier reads; a watcher on the real table starts and stops cleanly.
#include "FakeNameSpace.h"

#include "shell/MountWatcher.h"

#include <gtest/gtest.h>

#include <fstream>

namespace shell {

TEST(MountWatcher, ReportsVolumesThatCameAndWent) {
    const std::string dir = test::Scratch("watcher");
    const std::string table = dir + "/mountinfo";
    auto write = [&](const std::string& text) { std::ofstream(table) << text; };
    const std::string root = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    const std::string stick = "40 22 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n";
    const std::string card = "41 22 8:33 / /media/u/CARD rw - exfat /dev/sdc1 rw\n";
    const std::string data = "42 22 8:49 / /data rw - ext4 /dev/sdd1 rw\n"; // not removable
    std::vector<std::pair<std::string, std::string>> events;
    MountWatcher w(
        [&](const std::string& action, const sys::DeviceProperties& props) {
            events.emplace_back(action, props.at("DEVNAME") + " " + props.at("ID_FS_TYPE"));
            EXPECT_TRUE(sys::ParseBlockEvent(action, props)) << "the notifier accepts it";
        },
        table, [](const std::string&) { return false; });
    write(root + stick);
    EXPECT_EQ(w.Check(), 0) << "the first look only learns the table";
    write(root + stick + card + data);
    EXPECT_EQ(w.Check(), 1);
    write(root + card);
    EXPECT_EQ(w.Check(), 1);
    EXPECT_EQ(w.Check(), 0);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"add", "/dev/sdc1 exfat"},
                                                                         {"remove", "/dev/sdb1 vfat"}}));
}

TEST(MountWatcher, WatchesTheRealTable) {
    MountWatcher w([](const std::string&, const sys::DeviceProperties&) {});
    ASSERT_TRUE(w.Start());
    w.Stop();
    MountWatcher missing([](const std::string&, const sys::DeviceProperties&) {}, "/nonexistent/mountinfo");
    EXPECT_FALSE(missing.Start());
}

} // namespace shell
