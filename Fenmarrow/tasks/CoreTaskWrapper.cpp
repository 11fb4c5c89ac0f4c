// The engine task's calls behind the program's task interface.
#include "CoreTaskWrapper.h"

#include "core/Automation.h"

namespace fenmarrow {

BOOL CCoreTaskWrapper::Start() {
    return m_pTask && m_pTask->Start() == S_OK;
}

void CCoreTaskWrapper::Cancel() {
    if (m_pTask)
        m_pTask->Cancel();
}

BOOL CCoreTaskWrapper::IsRunning() {
    VARIANT_BOOL running = VARIANT_FALSE;
    return m_pTask && SUCCEEDED(m_pTask->IsRunning(&running)) && running == VARIANT_TRUE;
}

float CCoreTaskWrapper::GetProgress() {
    float progress = 0.0f;
    if (!m_pTask || FAILED(m_pTask->GetProgress(&progress)))
        return 0.0f;
    return progress;
}

std::string CCoreTaskWrapper::GetName() {
    core::Bstr name;
    if (m_pTask)
        m_pTask->GetName(&name);
    return name.ToUtf8();
}

BOOL CCoreTaskWrapper::HasFailed(HRESULT* reason) {
    HRESULT result = S_FALSE;
    if (!m_pTask || FAILED(m_pTask->GetResult(&result)))
        result = E_FAIL;
    if (SUCCEEDED(result))
        return FALSE;
    if (reason)
        *reason = result;
    return TRUE;
}

} // namespace fenmarrow
