// Block-device events from a libudev monitor on the "block" subsystem, read by a worker thread.
//
// Threads: Start and Stop on any one thread; the worker calls the callback. Stop wakes the worker
// through an eventfd and joins it, so no callback runs after Stop returns.
// Ownership: the source owns the udev context, the monitor and the worker.
#pragma once

#include "system/DeviceEventSource.h"

#include <thread>

struct udev;
struct udev_monitor;

namespace sys {

class UdevDeviceSource : public DeviceEventSource {
public:
    UdevDeviceSource() = default;
    ~UdevDeviceSource() override;
    UdevDeviceSource(const UdevDeviceSource&) = delete;
    UdevDeviceSource& operator=(const UdevDeviceSource&) = delete;

    HRESULT Start(Callback callback, std::string& error) override;
    void Stop() override;

private:
    void Run(Callback callback);

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int stopFd_ = -1;
    std::thread worker_;
};

} // namespace sys
