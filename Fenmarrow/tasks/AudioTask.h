// IAudioTask: the editing program's abstract long-running work, which the progress dialog starts,
// polls every 100 ms and cancels. CCoreTaskWrapper adapts an audio engine's decoding task to it;
// CBaseTask runs a derived class's own Run on a worker thread.
#pragma once

#include "core/HResult.h"
#include "core/Types.h"

#include <string>

namespace fenmarrow {

class IAudioTask {
public:
    virtual ~IAudioTask() = default;
    // Begins the work; FALSE when it could not be started (an error, not a finished task).
    virtual BOOL Start() = 0;
    // Asks the work to stop.
    virtual void Cancel() = 0;
    // TRUE while the work has not ended.
    virtual BOOL IsRunning() = 0;
    // 0 to 1; below 0 when the work cannot tell how far it is.
    virtual float GetProgress() = 0;
    // Text for the progress dialog.
    virtual std::string GetName() = 0;
    // After the end: TRUE when the work failed, with its reason in *reason (may be null).
    virtual BOOL HasFailed(HRESULT* /*reason*/) { return FALSE; }
    // Reserved: no caller uses it.
    virtual void Reset() {}
};

} // namespace fenmarrow
