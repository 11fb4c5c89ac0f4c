// Two processes writing into one store at once keep every value of both.
#include "registry/RegFileFormat.h"
#include "registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t StartWriter(const std::string& dir, const char* prefix, int count) {
    std::string exe = std::string(std::getenv("SUITE_BIN_DIR")) + "/registry_test_writer";
    std::string n = std::to_string(count);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SUITE_REGISTRY_DIR", dir.c_str(), 1);
        execl(exe.c_str(), exe.c_str(), "Software\\Concurrency", prefix, n.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

TEST(RegistryProcesses, TwoWritersBothKeepTheirValues) {
    ASSERT_NE(std::getenv("SUITE_BIN_DIR"), nullptr);
    auto dir = std::filesystem::path(std::getenv("SUITE_TEST_DATA")) / "registry-two-writers";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    constexpr int kCount = 150;
    pid_t a = StartWriter(dir.string(), "first", kCount);
    pid_t b = StartWriter(dir.string(), "second", kCount);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int sa = 0, sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);

    registry::RegistryStore store((dir / "user.reg").string(), "HKEY_CURRENT_USER");
    store.Read([&](const registry::KeyNode& root) {
        const registry::KeyNode* key = root.Find({"Software", "Concurrency"});
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->Values().size(), std::size_t(2 * kCount));
        for (const char* prefix : {"first", "second"})
            for (int i = 0; i < kCount; ++i) {
                auto* v = key->FindValue(std::string(prefix) + "-" + std::to_string(i));
                ASSERT_NE(v, nullptr) << prefix << "-" << i;
                EXPECT_EQ(v->bytes[0], BYTE(i));
            }
    });
    EXPECT_FALSE(store.Damage().has_value());
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

} // namespace
