// The power manager over systemd-logind (org.freedesktop.login1 on the system bus, sd-bus).
#pragma once

#include "system/PowerManager.h"

namespace sys {

// Inhibit holds a "sleep:idle" block lock as the file descriptor logind returns; PowerOff calls
// PowerOff(false). A missing or unreachable bus is reported as an error with its text.
class LogindPowerManager : public PowerManager {
public:
    HRESULT Inhibit(const std::string& who, const std::string& why, std::unique_ptr<SleepInhibitor>& out,
                    std::string& error) override;
    HRESULT PowerOff(std::string& error) override;
};

} // namespace sys
