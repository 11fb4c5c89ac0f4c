// The engine's two holders of audio in memory: CDecodedAudio, what a decode or recording produced
// (handed out by the engine's GetDecodedAudio), and CAudioClipObject, the audio of one timeline
// clip, filled from another audio object by CopyFrom. Both answer IAudioBuffer; a clip also
// answers IAudioClip (format, update bracket, copy, waveform peaks). Samples are shared, never
// copied, between the engine's own objects: a clip filled with the whole of a decode keeps the
// decode's samples. Reading and filling may happen on different threads.
#pragma once

#include "AudioData.h"
#include "NoDispatch.h"

#include "audioengine/AudioEngine.h"
#include "core/ComObject.h"

#include <mutex>

namespace audioengine {

// IAudioBuffer over shared samples: ReadBlock hands out the samples in order from a read position.
class CAudioBufferBase {
protected:
    HRESULT ReadNext(const SharedAudio& audio, SAFEARRAY** block);
    static HRESULT FormatOf(const SharedAudio& audio, long fallbackRate, short fallbackChannels, long* rate,
                            short* channels);

    std::mutex lock_;
    LONGLONG readFrame_ = 0;
};

class CDecodedAudio final : public core::ComObject<IAudioBuffer, IAudioSampleStore>, CAudioBufferBase {
public:
    explicit CDecodedAudio(SharedAudio audio) : audio_(std::move(audio)) {}
    AUDIOENGINE_NO_DISPATCH

    STDMETHODIMP ReadBlock(long, long, SAFEARRAY** block) override;
    STDMETHODIMP GetFormat(long* rate, short* channels) override;
    STDMETHODIMP GetLength(LONGLONG* length) override;
    STDMETHODIMP StartCapture() override { return S_OK; }
    STDMETHODIMP StopCapture() override { return S_OK; }
    STDMETHODIMP GetShared(SharedAudio* audio) override;

private:
    const SharedAudio audio_;
};

class CAudioClipObject final : public core::ComObject<IAudioBuffer, IAudioClip, IAudioSampleStore>,
                               CAudioBufferBase {
public:
    AUDIOENGINE_NO_DISPATCH

    // IAudioBuffer
    STDMETHODIMP ReadBlock(long, long, SAFEARRAY** block) override;
    STDMETHODIMP GetFormat(long* rate, short* channels) override;
    STDMETHODIMP GetLength(LONGLONG* length) override;
    STDMETHODIMP StartCapture() override { return S_OK; }
    STDMETHODIMP StopCapture() override { return S_OK; }
    // IAudioClip
    STDMETHODIMP GetPeaks(LONGLONG first, LONGLONG end, SAFEARRAY* peaks) override;
    // Rate above 0, 1 to 8 channels; the sample type is kept as the source's resolution.
    STDMETHODIMP SetFormat(long rate, short channels, short sampleType) override;
    // Starts a new content (empty); CopyFrom appends to it and EndUpdate makes it the clip's.
    STDMETHODIMP BeginUpdate() override;
    // Appends frames [start, start + count) of an IAudioBuffer of the clip's rate and channels.
    // E_INVALIDARG for another format or a range outside the source.
    STDMETHODIMP CopyFrom(IUnknown* audio, LONGLONG start, LONGLONG count) override;
    STDMETHODIMP SetInfo(IUnknown*, BSTR) override { return S_OK; }
    STDMETHODIMP EndUpdate() override;
    // IAudioSampleStore
    STDMETHODIMP GetShared(SharedAudio* audio) override;

    short SampleType() const { return sampleType_; }

private:
    SharedAudio Current();

    long rate_ = 0;
    short channels_ = 0;
    short sampleType_ = AUDIO_SAMPLE_FLOAT;
    SharedAudio audio_;                  // the clip's content
    std::shared_ptr<AudioData> pending_; // being filled between BeginUpdate and EndUpdate
    SharedAudio pendingShared_;          // a whole source taken over by CopyFrom
};

} // namespace audioengine
