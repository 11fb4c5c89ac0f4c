// CAudioRecorder and CAudioRecordWriter, the objects behind the recorder and record writer
// classes (see Record.h).
//
// Threads: the recording thread creates and drives the recorder; the writer's device calls come
// from that thread too, its setters from the user-interface thread before the thread starts. The
// writer's state is guarded by one mutex.
#pragma once

#include "CaptureSource.h"
#include "NoDispatch.h"
#include "Record.h"

#include "core/ComObject.h"

#include <sndfile.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace audioengine {

class CAudioRecorder final : public core::ComObject<IAudioRecorder, IAudioBuffer> {
public:
    AUDIOENGINE_NO_DISPATCH

    STDMETHODIMP SetFormat(long rate, short channels, short bits) override;
    STDMETHODIMP SelectInput(long index) override;

    STDMETHODIMP ReadBlock(long, long, SAFEARRAY** block) override;
    STDMETHODIMP GetFormat(long* rate, short* channels) override;
    STDMETHODIMP GetLength(LONGLONG* length) override;
    STDMETHODIMP StartCapture() override;
    STDMETHODIMP StopCapture() override;

    // The input of this recorder instead of the setting's (tests and tools).
    void SetInput(std::string input) { input_ = std::move(input); }
    const std::string& LastError() const { return error_; }
    // Blocks the input lost since StartCapture (see CaptureSource::LostBlocks).
    LONGLONG LostBlocks() const { return lost_; }

private:
    long rate_ = 44100;
    short channels_ = 2;
    std::string input_;
    std::string error_;
    std::unique_ptr<CaptureSource> source_;
    std::atomic<LONGLONG> frames_{0}, lost_{0};
};

class CAudioRecordWriter final : public core::ComObject<IAudioRecordWriter, IAudioDevice> {
public:
    AUDIOENGINE_NO_DISPATCH

    STDMETHODIMP SetDevice(IAudioDevice* device) override;
    STDMETHODIMP SetBitsPerSample(short bits) override;
    STDMETHODIMP SetTargetFile(BSTR path) override;
    STDMETHODIMP Discard() override;

    STDMETHODIMP TakeBlock(SAFEARRAY* block) override;
    STDMETHODIMP Start() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP SetFormat(long rate, short channels) override;

protected:
    void OnFinalRelease() override;

private:
    void CloseAndDiscard();

    std::mutex lock_;
    ComPtr<IAudioDevice> device_;
    short bits_ = 16;
    std::string target_, partial_;
    long rate_ = 0;
    short channels_ = 0;
    SNDFILE* file_ = nullptr;
};

} // namespace audioengine
