// CAudioCoreEngine: the engine object of one document. Its device collects the blocks of one
// decode or recording between Start and Stop; only a completed collection becomes the decoded
// audio that GetDecodedAudio hands out, and PrepareImport or the next Start forget it, so the
// audio always belongs to the run that made it. The device is fed on a worker thread while the
// program asks for the result on its own thread: the state is guarded by one lock.
#pragma once

#include "AudioData.h"
#include "NoDispatch.h"

#include "audioengine/AudioEngine.h"
#include "core/ComObject.h"

#include <mutex>

namespace audioengine {

class CAudioCoreEngine final : public core::ComObject<IAudioCoreEngine, IAudioDevice> {
public:
    AUDIOENGINE_NO_DISPATCH

    // IAudioCoreEngine
    STDMETHODIMP GetDecodedAudio(IUnknown** audio) override;
    STDMETHODIMP ReleaseDecodedAudio() override;
    STDMETHODIMP PrepareImport(short sampleType, long reserved) override;
    // IAudioDevice
    STDMETHODIMP TakeBlock(SAFEARRAY* block) override;
    STDMETHODIMP Start() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP SetFormat(long rate, short channels) override;

private:
    std::mutex lock_;
    long rate_ = 0;
    short channels_ = 0;
    std::shared_ptr<AudioData> collecting_; // between Start and Stop
    SharedAudio decoded_;                   // the last completed collection
};

} // namespace audioengine
