// MountWatcher: turns volumes appearing in or leaving the mount table into the device-change
// notifications ("add" / "remove" of the volume's device), so the pages and the console scan see
// a volume once it is mounted, not only when its device appears (which comes before the mount).
//
// Threads: Start and Stop from one thread; the watcher's own thread waits on
// /proc/self/mountinfo (the kernel flags it on every mount change) and calls Check, which calls
// the callback on that thread. Check may also be called directly (tests) while no thread runs.
// `mutex_` guards the known volumes.
#pragma once

#include "shell/MountTable.h"

#include "system/DeviceEvent.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shell {

class MountWatcher {
public:
    using Callback = std::function<void(const std::string& action, const sys::DeviceProperties& props)>;

    // `mountInfo` is read on each check; `removable` decides which volumes count.
    MountWatcher(Callback callback, std::string mountInfo = "/proc/self/mountinfo",
                 std::function<bool(const std::string&)> removable = [](const std::string& dev) {
                     return IsRemovableDevice(dev);
                 });
    ~MountWatcher();
    MountWatcher(const MountWatcher&) = delete;
    MountWatcher& operator=(const MountWatcher&) = delete;

    // Takes the current volumes as known and starts watching; false when the table cannot be
    // opened.
    bool Start();
    void Stop();
    // Reads the table and reports the differences to the known volumes; returns how many.
    int Check();

private:
    void Run(int fd);

    Callback callback_;
    std::string mountInfo_;
    std::function<bool(const std::string&)> removable_;
    std::mutex mutex_;
    std::vector<MountEntry> known_;
    bool primed_ = false;
    std::atomic<bool> stop_{false};
    int wakeFd_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace shell
