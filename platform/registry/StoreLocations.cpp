// Locations of the registry's hive files and the process-wide stores over them.
#include "registry/StoreLocations.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace registry {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

} // namespace

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

std::string UserStorePath() {
    std::string dir = EnvOr("SUITE_REGISTRY_DIR", "");
    if (!dir.empty())
        return (std::filesystem::path(dir) / "user.reg").string();
    std::string home = EnvOr("HOME", ".");
    std::string config = EnvOr("XDG_CONFIG_HOME", home + "/.config");
    return (std::filesystem::path(config) / "HomeVideoSuite" / "user.reg").string();
}

std::string MachineStorePath() {
    std::string dir = EnvOr("SUITE_REGISTRY_DIR", "");
    if (!dir.empty())
        return (std::filesystem::path(dir) / "machine.reg").string();
    auto etc = (std::filesystem::path(ExecutableFolder()).parent_path() / "etc").lexically_normal();
    return (etc / "machine.reg").string();
}

// Never destroyed: objects released while the process exits may still write settings.
RegistryStore& UserStore() {
    static auto* store = new RegistryStore(UserStorePath(), "HKEY_CURRENT_USER");
    return *store;
}

RegistryStore& MachineStore() {
    static auto* store = new RegistryStore(MachineStorePath(), "HKEY_LOCAL_MACHINE");
    return *store;
}

} // namespace registry
