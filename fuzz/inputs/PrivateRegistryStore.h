// A registry store of the fuzz target's own: a folder under /dev/shm named after the target and
// the process, set as SUITE_REGISTRY_DIR before the store is first used and removed at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct PrivateRegistryStore {
    std::filesystem::path dir;
    explicit PrivateRegistryStore(const std::string& name) {
        dir = std::filesystem::path("/dev/shm") / (name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("SUITE_REGISTRY_DIR", dir.c_str(), 1);
    }
    ~PrivateRegistryStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
