// CImportFilter: an import filter plug-in (IAudioImportFilter) with its format and decoding-task
// interfaces. Open decodes the file's first frames to learn its format; the task then decodes the
// whole file on its own worker thread into the device it was opened with. The worker shares only
// atomics with the caller (running, cancel, progress, result); the filter joins it when it is
// closed or released. Each opened file runs its task once.
#pragma once

#include "ImportDecoder.h"
#include "NoDispatch.h"

#include "audioengine/AudioEngine.h"
#include "core/ComObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace audioengine {

struct ImportFilterKind {
    const char* description;
    const char* extensions;
    short priority;
    std::unique_ptr<ImportDecoder> (*makeDecoder)();
};

class CImportFilter : public core::ComObject<IAudioImportFilter, IAudioImportFormat, IAudioImportTask> {
public:
    explicit CImportFilter(const ImportFilterKind& kind) : kind_(kind) {}
    AUDIOENGINE_NO_DISPATCH

    // IAudioImportFilter
    STDMETHODIMP TestFile(BSTR path) override;
    STDMETHODIMP Open(BSTR path, IAudioDevice* device) override;
    STDMETHODIMP GetFilterInfo(BSTR* description, BSTR* extensions) override;
    STDMETHODIMP Close() override;
    STDMETHODIMP GetPriority(short* priority) override;
    // IAudioImportFormat
    STDMETHODIMP GetFormat(long* rate, short* channels) override;
    STDMETHODIMP GetSampleType(short* sampleType) override;
    // IAudioImportTask
    STDMETHODIMP Start() override;
    STDMETHODIMP Cancel() override;
    STDMETHODIMP IsRunning(VARIANT_BOOL* running) override;
    STDMETHODIMP GetProgress(float* progress) override;
    STDMETHODIMP GetName(BSTR* name) override;
    STDMETHODIMP GetResult(HRESULT* result) override;

protected:
    ~CImportFilter() override;

private:
    void Work();
    HRESULT Decode();
    void Join();

    const ImportFilterKind kind_;
    std::mutex lock_; // Open, Close, Start against each other (the worker never takes it)
    std::unique_ptr<ImportDecoder> decoder_;
    ComPtr<IAudioDevice> device_;
    std::string fileName_;
    std::thread worker_;
    bool started_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<float> progress_{0.0f};
    std::atomic<HRESULT> result_{S_FALSE};
};

// The two filters of this engine, created by class identifier.
class CSndFileImportFilter final : public CImportFilter {
public:
    CSndFileImportFilter();
};
class CFFmpegImportFilter final : public CImportFilter {
public:
    CFFmpegImportFilter();
};

} // namespace audioengine
