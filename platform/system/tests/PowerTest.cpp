// Power management: the replaceable manager, execution-state requests, power-off, and the logind
// implementation's failure without a bus.
#include "system/ExecutionState.h"
#include "system/LogindPowerManager.h"
#include "system/PowerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

class FakePowerManager : public sys::PowerManager {
public:
    struct Lock : sys::SleepInhibitor {
        explicit Lock(std::atomic<int>& n) : held(n) { ++held; }
        ~Lock() override { --held; }
        std::atomic<int>& held;
    };

    HRESULT Inhibit(const std::string& who, const std::string& why, std::unique_ptr<sys::SleepInhibitor>& out,
                    std::string& error) override {
        ++inhibitCalls;
        if (failInhibit) {
            error = "no bus";
            return E_FAIL;
        }
        EXPECT_FALSE(who.empty());
        EXPECT_FALSE(why.empty());
        out = std::make_unique<Lock>(held);
        return S_OK;
    }
    HRESULT PowerOff(std::string&) override {
        ++powerOffs;
        return S_OK;
    }

    std::atomic<int> held{0};
    std::atomic<int> inhibitCalls{0};
    std::atomic<int> powerOffs{0};
    bool failInhibit = false;
};

bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i)
        std::this_thread::sleep_for(5ms);
    return done();
}

} // namespace

TEST(Power, ReplaceableInstance) {
    auto fake = std::make_shared<FakePowerManager>();
    sys::SetPowerManager(fake);
    EXPECT_EQ(sys::Power().get(), fake.get());
    auto previous = sys::SetPowerManager(nullptr);
    EXPECT_EQ(previous.get(), fake.get());
    EXPECT_NE(dynamic_cast<sys::LogindPowerManager*>(sys::Power().get()), nullptr);
}

TEST(Power, ExecutionStateHoldsOneBlockForALease) {
    auto fake = std::make_shared<FakePowerManager>();
    sys::SetPowerManager(fake);
    sys::SetAwakeLease(200ms);
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(SetThreadExecutionState(ES_SYSTEM_REQUIRED), 0u);
    EXPECT_EQ(fake->held.load(), 1);
    EXPECT_EQ(fake->inhibitCalls.load(), 1);
    EXPECT_TRUE(sys::AwakeHeld());
    // No further request: the block ends with the lease.
    EXPECT_TRUE(Eventually([&] { return fake->held.load() == 0; }));
    EXPECT_FALSE(sys::AwakeHeld());
    sys::SetPowerManager(nullptr);
}

TEST(Power, ContinuousRequestHoldsUntilCleared) {
    auto fake = std::make_shared<FakePowerManager>();
    sys::SetPowerManager(fake);
    sys::SetAwakeLease(10ms);
    EXPECT_NE(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), 0u);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fake->held.load(), 1);
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    EXPECT_TRUE(Eventually([&] { return fake->held.load() == 0; }));
    sys::SetPowerManager(nullptr);
}

TEST(Power, FailingManagerIsReportedAndRetriedOncePerLease) {
    auto fake = std::make_shared<FakePowerManager>();
    fake->failInhibit = true;
    sys::SetPowerManager(fake);
    sys::SetAwakeLease(60s);
    EXPECT_EQ(SetThreadExecutionState(ES_SYSTEM_REQUIRED), 0u);
    EXPECT_EQ(SetThreadExecutionState(ES_SYSTEM_REQUIRED), 0u);
    EXPECT_EQ(fake->inhibitCalls.load(), 1);
    EXPECT_FALSE(sys::AwakeHeld());
    sys::SetPowerManager(nullptr);
}

TEST(Power, ExitWindowsPowersOffOnly) {
    auto fake = std::make_shared<FakePowerManager>();
    sys::SetPowerManager(fake);
    EXPECT_TRUE(ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0));
    EXPECT_TRUE(ExitWindowsEx(EWX_POWEROFF, 0));
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_FALSE(ExitWindowsEx(EWX_LOGOFF, 0));
    EXPECT_EQ(fake->powerOffs.load(), 2);
    sys::SetPowerManager(nullptr);
}

TEST(Power, LogindWithoutABusIsAClearError) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
    sys::LogindPowerManager logind;
    std::unique_ptr<sys::SleepInhibitor> lock;
    std::string error;
    EXPECT_TRUE(FAILED(logind.Inhibit("test", "testing", lock, error)));
    EXPECT_EQ(lock, nullptr);
    EXPECT_NE(error.find("system bus"), std::string::npos) << error;
    error.clear();
    EXPECT_TRUE(FAILED(logind.PowerOff(error)));
    EXPECT_FALSE(error.empty());
    // Through the execution-state call too: no crash, a failure result.
    sys::SetPowerManager(nullptr);
    EXPECT_EQ(SetThreadExecutionState(ES_SYSTEM_REQUIRED), 0u);
    EXPECT_FALSE(ExitWindowsEx(EWX_POWEROFF, 0));
}
