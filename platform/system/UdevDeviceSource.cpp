// The libudev monitor and its worker thread.
#include "system/UdevDeviceSource.h"

#include <libudev.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sys {

UdevDeviceSource::~UdevDeviceSource() {
    Stop();
}

HRESULT UdevDeviceSource::Start(Callback callback, std::string& error) {
    if (worker_.joinable())
        return S_FALSE;
    udev_ = udev_new();
    if (!udev_) {
        error = "cannot create a udev context";
        return E_FAIL;
    }
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    int r = monitor_ ? udev_monitor_filter_add_match_subsystem_devtype(monitor_, "block", nullptr) : -errno;
    if (r >= 0)
        r = udev_monitor_enable_receiving(monitor_);
    if (r >= 0) {
        stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (stopFd_ < 0)
            r = -errno;
    }
    if (r < 0 || !monitor_) {
        error = std::string("cannot listen for udev block events: ") + std::strerror(r < 0 ? -r : EINVAL);
        Stop();
        return E_FAIL;
    }
    worker_ = std::thread([this, cb = std::move(callback)] { Run(cb); });
    return S_OK;
}

void UdevDeviceSource::Stop() {
    if (worker_.joinable()) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = write(stopFd_, &one, sizeof one);
        worker_.join();
    }
    if (stopFd_ >= 0) {
        close(stopFd_);
        stopFd_ = -1;
    }
    if (monitor_) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
    if (udev_) {
        udev_unref(udev_);
        udev_ = nullptr;
    }
}

void UdevDeviceSource::Run(Callback callback) {
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        udev_device* dev = udev_monitor_receive_device(monitor_);
        if (!dev)
            continue;
        DeviceProperties props;
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(dev)) {
            const char* value = udev_list_entry_get_value(entry);
            props[udev_list_entry_get_name(entry)] = value ? value : "";
        }
        const char* action = udev_device_get_action(dev);
        std::string act = action ? action : "";
        udev_device_unref(dev);
        callback(act, props);
    }
}

} // namespace sys
