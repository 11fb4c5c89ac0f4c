// The worker of CBaseTask: Run, then the finished flag.
#include "BaseTask.h"

#include <sys/resource.h>

#include <system_error>

namespace fenmarrow {

CBaseTask::~CBaseTask() {
    WaitForEnd();
}

void CBaseTask::WaitForEnd() {
    if (m_thread.joinable())
        m_thread.join();
}

BOOL CBaseTask::Start() {
    if (m_bStarted)
        return FALSE;
    try {
        const int priority = m_nPriority;
        m_thread = std::thread([this, priority] {
            if (priority != 0)
                ::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) + priority);
            int result = -1;
            try {
                result = Run();
            } catch (...) {
                result = -1;
            }
            m_nResult = result;
            m_bFinished = true;
        });
    } catch (const std::system_error&) {
        return FALSE;
    }
    m_bStarted = true;
    return TRUE;
}

BOOL CBaseTask::IsRunning() {
    return m_bStarted && !m_bFinished;
}

BOOL CBaseTask::HasFailed(HRESULT* reason) {
    if (!m_bFinished || m_nResult >= 0)
        return FALSE;
    if (reason)
        *reason = HRESULT(m_nResult.load());
    return TRUE;
}

} // namespace fenmarrow
