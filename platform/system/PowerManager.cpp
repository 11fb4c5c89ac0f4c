// The process's replaceable power manager.
//
// Lock: one mutex guards the current instance; Power() hands out a shared reference, so a caller
// keeps its instance alive across a replacement.
#include "system/PowerManager.h"

#include "system/LogindPowerManager.h"

#include <mutex>

namespace sys {
namespace {

std::mutex g_mutex;
std::shared_ptr<PowerManager> g_current;

} // namespace

std::shared_ptr<PowerManager> Power() {
    std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = std::make_shared<LogindPowerManager>();
    return g_current;
}

std::shared_ptr<PowerManager> SetPowerManager(std::shared_ptr<PowerManager> manager) {
    std::lock_guard lock(g_mutex);
    auto previous = std::move(g_current);
    g_current = std::move(manager);
    return previous;
}

} // namespace sys
