// Mounts and unmounts of removable volumes as device-change notifications: the watcher's
// "add" and "remove" go to the process's device notifier, which posts them to the registered
// windows; the main window turns them into the document's device arrival and removal, so the
// pages that list volumes (the handheld console's) list again once a volume is mounted.
#pragma once

#include "shell/MountWatcher.h"

#include <functional>
#include <memory>
#include <string>

// The started watcher, or nullptr when the mount table cannot be watched (the program then
// runs on with the block-device notices alone). Stopped when destroyed.
std::unique_ptr<shell::MountWatcher> StartMountNotices(
    std::string mountInfo = "/proc/self/mountinfo",
    std::function<bool(const std::string&)> removable = [](const std::string& dev) {
        return shell::IsRemovableDevice(dev);
    });
