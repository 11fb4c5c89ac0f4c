// main() of every test executable. CTest runs each test case as its own process, many at once;
// each process gets its own registry store folder under SUITE_REGISTRY_DIR so that cases never
// see each other's keys, and the folder is removed when the process ends. Processes a test starts
// inherit the folder, so tests of several processes sharing one store still share it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::filesystem::path own;
    if (const char* base = std::getenv("SUITE_REGISTRY_DIR"); base && *base && !std::getenv("SUITE_REGISTRY_SHARED")) {
        own = std::filesystem::path(base) / ("run-" + std::to_string(::getpid()));
        std::filesystem::remove_all(own);
        std::filesystem::create_directories(own);
        ::setenv("SUITE_REGISTRY_DIR", own.c_str(), 1);
        ::setenv("SUITE_REGISTRY_SHARED", "1", 1); // children keep this folder
    }
    int rc = RUN_ALL_TESTS();
    if (!own.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(own, ec);
    }
    return rc;
}
