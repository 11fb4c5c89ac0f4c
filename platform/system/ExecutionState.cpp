// Execution-state requests as a sleep block held through the power manager.
//
// Threads: SetThreadExecutionState from any thread; one worker thread, started with the first
// request, releases the block when the lease runs out.
// Lock: AwakeKeeper::mutex_ guards every member; the worker waits on wake_.
// Ownership: the keeper owns the inhibitor; destroying it ends the block.
#include "system/ExecutionState.h"

#include "system/PowerManager.h"
#include "system/Process.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace sys {
namespace {

using Clock = std::chrono::steady_clock;

// Shown by the system's tools as the one holding the block.
std::string ProgramName() {
    std::string name = std::filesystem::path(ExecutablePath()).filename().string();
    return name.empty() ? std::string("program") : name;
}

class AwakeKeeper {
public:
    static AwakeKeeper& Instance() {
        static AwakeKeeper keeper;
        return keeper;
    }

    ~AwakeKeeper() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

    EXECUTION_STATE Request(EXECUTION_STATE flags) {
        std::unique_lock lock(mutex_);
        EXECUTION_STATE previous = continuous_;
        const bool wantsAwake = flags & (ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED | ES_AWAYMODE_REQUIRED);
        if (flags & ES_CONTINUOUS)
            continuous_ = flags;
        else if (wantsAwake)
            deadline_ = Clock::now() + lease_;
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); });
        bool ok = Update(lock);
        wake_.notify_all();
        return ok ? (previous ? previous : ES_CONTINUOUS) : 0;
    }

    void SetLease(std::chrono::milliseconds lease) {
        std::lock_guard lock(mutex_);
        lease_ = lease;
    }

    bool Held() {
        std::lock_guard lock(mutex_);
        return inhibitor_ != nullptr;
    }

private:
    bool Needed() const {
        return (continuous_ & (ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED | ES_AWAYMODE_REQUIRED)) ||
               Clock::now() < deadline_;
    }

    // Takes or drops the block to match the requests; false when it is needed but not held.
    bool Update(std::unique_lock<std::mutex>&) {
        if (!Needed()) {
            inhibitor_.reset();
            return true;
        }
        if (inhibitor_)
            return true;
        // A failing bus is retried at most once per lease, not on every poll.
        if (Clock::now() < retryAfter_)
            return false;
        std::string error;
        if (FAILED(Power()->Inhibit(ProgramName(), "Work in progress", inhibitor_, error))) {
            retryAfter_ = Clock::now() + lease_;
            return false;
        }
        return true;
    }

    void Run() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (inhibitor_ && !(continuous_ & ~ES_CONTINUOUS))
                wake_.wait_until(lock, deadline_, [this] { return quit_ || Clock::now() >= deadline_; });
            else
                wake_.wait(lock, [this] { return quit_ || (inhibitor_ && !(continuous_ & ~ES_CONTINUOUS)); });
            if (!quit_)
                Update(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    bool quit_ = false;
    EXECUTION_STATE continuous_ = 0;
    Clock::time_point deadline_{};
    Clock::time_point retryAfter_{};
    std::chrono::milliseconds lease_{60000};
    std::unique_ptr<SleepInhibitor> inhibitor_;
};

} // namespace

void SetAwakeLease(std::chrono::milliseconds lease) {
    AwakeKeeper::Instance().SetLease(lease);
}

bool AwakeHeld() {
    return AwakeKeeper::Instance().Held();
}

} // namespace sys

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags) {
    return sys::AwakeKeeper::Instance().Request(flags);
}

BOOL ExitWindowsEx(UINT flags, DWORD) {
    if ((flags & ~EWX_FORCE) != EWX_POWEROFF)
        return FALSE;
    std::string error;
    return SUCCEEDED(sys::Power()->PowerOff(error)) ? TRUE : FALSE;
}
