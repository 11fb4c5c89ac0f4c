// Keeping the system awake while work runs, and powering it off. The default implementation
// talks to systemd-logind over the system D-Bus (LogindPowerManager); tests install a fake.
#pragma once

#include "core/HResult.h"

#include <memory>
#include <string>

namespace sys {

// A held request that keeps the system from sleeping; released when destroyed.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
};

class PowerManager {
public:
    virtual ~PowerManager() = default;

    // Blocks sleep and idle until `out` is destroyed. `who` and `why` are shown by the system's
    // tools. On failure `out` is empty and `error` says why.
    virtual HRESULT Inhibit(const std::string& who, const std::string& why,
                            std::unique_ptr<SleepInhibitor>& out, std::string& error) = 0;

    // Asks the system to power off now (without an interactive authorisation prompt).
    virtual HRESULT PowerOff(std::string& error) = 0;
};

// The process's power manager: the logind one unless replaced.
std::shared_ptr<PowerManager> Power();

// Replaces the process's power manager (nullptr restores the default); returns the previous one.
std::shared_ptr<PowerManager> SetPowerManager(std::shared_ptr<PowerManager> manager);

} // namespace sys
