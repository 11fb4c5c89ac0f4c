// CBaseTask: a task that runs its own Run on a worker thread (std::thread). It is running from a
// successful Start until the worker, after Run has returned, sets the atomic finished flag; the
// cancel flag is all the worker shares with the caller besides the progress a derived class keeps.
// Destroying the task joins its worker. A derived class whose Run uses the derived class's own
// members calls WaitForEnd in its destructor, so that the worker is gone before they are.
#pragma once

#include "AudioTask.h"

#include <atomic>
#include <thread>

namespace fenmarrow {

class CBaseTask : public IAudioTask {
public:
    CBaseTask() = default;
    CBaseTask(const CBaseTask&) = delete;
    CBaseTask& operator=(const CBaseTask&) = delete;
    ~CBaseTask() override;

    // Starts the worker once; FALSE when it is already started or cannot be created.
    BOOL Start() override;
    void Cancel() override { m_bCancel = true; }
    BOOL IsRunning() override;
    // TRUE when Run returned a negative result (kept in *reason).
    BOOL HasFailed(HRESULT* reason) override;
    // The work itself, on the worker thread: 0 or more when done, negative on failure; it looks at
    // IsCancelled and returns when asked to.
    virtual int Run() = 0;

protected:
    bool IsCancelled() const { return m_bCancel; }
    // Joins the worker (returns at once when none was started or it has been joined).
    void WaitForEnd();

    int m_nPriority = 0; // the worker's nice value relative to the caller (0: the same)

private:
    std::thread m_thread;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bFinished{false};
    std::atomic<int> m_nResult{0};
};

} // namespace fenmarrow
