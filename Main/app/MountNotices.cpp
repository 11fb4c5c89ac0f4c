// Mount-table changes to the device notifier.
#include "MountNotices.h"

#include "system/DeviceNotifier.h"

std::unique_ptr<shell::MountWatcher> StartMountNotices(std::string mountInfo,
                                                       std::function<bool(const std::string&)> removable) {
    auto watcher = std::make_unique<shell::MountWatcher>(
        [](const std::string& action, const sys::DeviceProperties& props) {
            sys::DeviceNotifier::Instance().Dispatch(action, props);
        },
        std::move(mountInfo), std::move(removable));
    if (!watcher->Start())
        return nullptr;
    return watcher;
}
