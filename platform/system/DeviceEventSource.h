// Where block-device events come from: udev in the programs (UdevDeviceSource), a fake in tests.
#pragma once

#include "core/HResult.h"
#include "system/DeviceEvent.h"

#include <functional>
#include <string>

namespace sys {

class DeviceEventSource {
public:
    using Callback = std::function<void(const std::string& action, const DeviceProperties& props)>;

    virtual ~DeviceEventSource() = default;
    // Starts calling `callback` (from any thread) for each event until Stop returns.
    virtual HRESULT Start(Callback callback, std::string& error) = 0;
    virtual void Stop() = 0;
};

} // namespace sys
