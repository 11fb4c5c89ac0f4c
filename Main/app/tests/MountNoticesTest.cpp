// A volume mounted or unmounted in the mount table reaches the document as a device arrival or
// removal through the main window, as the handheld console's pages need to list again.
#include "MountNotices.h"

#include "ui/MainFrame.h"

#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "system/DeviceEventSource.h"
#include "system/DeviceNotifier.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_app_mount_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class SilentSource : public sys::DeviceEventSource {
public:
    HRESULT Start(Callback, std::string&) override { return S_OK; }
    void Stop() override {}
};

class NoticeLog : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override { codes.push_back(code); }
    std::vector<UINT> codes;
};

void WaitFor(const NoticeLog& log, std::size_t count) {
    for (int i = 0; i < 100 && log.codes.size() < count; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MountNotices, MountsAndUnmountsBecomeDeviceArrivalAndRemoval) {
    App();
    ASSERT_EQ(sys::DeviceNotifier::Instance().SetSource(std::make_unique<SilentSource>()), S_OK);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mount-notices-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string table = (dir / "mountinfo").string();
    auto write = [&](const std::string& text) { std::ofstream(table) << text; };
    const std::string root = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    const std::string console = "40 22 8:17 / /media/u/CONSOLE rw - vfat /dev/sdb1 rw\n";
    const std::string data = "42 22 8:49 / /data rw - ext4 /dev/sdd1 rw\n"; // not removable
    write(root);

    CQuenlixDoc doc([](CQuenlixDoc&, DeviceList&) {});
    NoticeLog log;
    doc.AddView(&log);
    {
        CMainFrame frame(doc);
        auto watcher = StartMountNotices(table, [](const std::string&) { return false; });
        ASSERT_TRUE(watcher);
        EXPECT_EQ(watcher->Check(), 0) << "the volumes at start are known, not new";
        write(root + console + data);
        EXPECT_EQ(watcher->Check(), 1);
        WaitFor(log, 1);
        write(root + data);
        EXPECT_EQ(watcher->Check(), 1);
        WaitFor(log, 2);
    }
    doc.RemoveView(&log);
    EXPECT_EQ(log.codes, (std::vector<UINT>{NOTIFY_DEVICE_ARRIVAL, NOTIFY_DEVICE_REMOVAL}));
    std::filesystem::remove_all(dir);
}

TEST(MountNotices, NoWatcherWithoutAMountTable) {
    EXPECT_EQ(StartMountNotices("/nonexistent/mountinfo"), nullptr);
}

} // namespace
