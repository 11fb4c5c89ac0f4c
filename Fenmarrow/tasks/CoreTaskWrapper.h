// CCoreTaskWrapper: an audio engine's decoding task (IAudioImportTask) as an IAudioTask. It holds
// one reference to the engine's task and releases it when destroyed.
#pragma once

#include "AudioTask.h"

#include "audioengine/AudioEngine.h"
#include "core/ComPtr.h"

namespace fenmarrow {

class CCoreTaskWrapper final : public IAudioTask {
public:
    explicit CCoreTaskWrapper(IAudioImportTask* task) : m_pTask(task) {}

    BOOL Start() override;
    void Cancel() override;
    BOOL IsRunning() override;
    float GetProgress() override;
    std::string GetName() override;
    // TRUE when the engine's task ended with a failure (cancelled included).
    BOOL HasFailed(HRESULT* reason) override;

private:
    ComPtr<IAudioImportTask> m_pTask;
};

} // namespace fenmarrow
