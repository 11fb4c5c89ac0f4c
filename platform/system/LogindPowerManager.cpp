// systemd-logind calls over sd-bus. Each call opens its own bus connection, so the manager has
// no state and may be used from any thread.
#include "system/LogindPowerManager.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace sys {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

// Owns the lock's file descriptor; closing it ends the block.
class FdInhibitor : public SleepInhibitor {
public:
    explicit FdInhibitor(int fd) : fd_(fd) {}
    ~FdInhibitor() override { close(fd_); }
    FdInhibitor(const FdInhibitor&) = delete;
    FdInhibitor& operator=(const FdInhibitor&) = delete;

private:
    int fd_;
};

HRESULT FromNegErrno(int r) {
    return r == -EACCES || r == -EPERM ? E_ACCESSDENIED : E_FAIL;
}

std::string Describe(const char* what, int r, const sd_bus_error* e) {
    std::string text = what;
    text += ": ";
    if (e && sd_bus_error_is_set(e))
        text +=
            std::string(e->name ? e->name : "") + (e->message ? std::string(" (") + e->message + ")" : "");
    else
        text += std::strerror(-r);
    return text;
}

struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

} // namespace

HRESULT LogindPowerManager::Inhibit(const std::string& who, const std::string& why,
                                    std::unique_ptr<SleepInhibitor>& out, std::string& error) {
    out.reset();
    Bus b;
    int r = sd_bus_open_system(&b.bus);
    if (r < 0) {
        error = Describe("cannot connect to the system bus", r, nullptr);
        return FromNegErrno(r);
    }
    sd_bus_error e = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    r = sd_bus_call_method(b.bus, kService, kPath, kManager, "Inhibit", &e, &reply, "ssss", "sleep:idle",
                           who.c_str(), why.c_str(), "block");
    if (r < 0) {
        error = Describe("logind refused the sleep inhibitor", r, &e);
        sd_bus_error_free(&e);
        return FromNegErrno(r);
    }
    int fd = -1;
    r = sd_bus_message_read(reply, "h", &fd);
    int own = r < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 3); // the reply owns the received one
    sd_bus_message_unref(reply);
    if (own < 0) {
        error = Describe("unexpected reply to Inhibit", r < 0 ? r : -errno, nullptr);
        return E_FAIL;
    }
    out = std::make_unique<FdInhibitor>(own);
    return S_OK;
}

HRESULT LogindPowerManager::PowerOff(std::string& error) {
    Bus b;
    int r = sd_bus_open_system(&b.bus);
    if (r < 0) {
        error = Describe("cannot connect to the system bus", r, nullptr);
        return FromNegErrno(r);
    }
    sd_bus_error e = SD_BUS_ERROR_NULL;
    r = sd_bus_call_method(b.bus, kService, kPath, kManager, "PowerOff", &e, nullptr, "b", 0);
    if (r < 0) {
        error = Describe("logind refused to power off", r, &e);
        sd_bus_error_free(&e);
        return FromNegErrno(r);
    }
    return S_OK;
}

} // namespace sys
