// The media-library hand-off worker.
#include "devices/LibraryHandOff.h"

#include "devices/MediaLibrary.h"

#include <memory>

LibraryHandOff::LibraryHandOff(Outcome outcome) : outcome_(std::move(outcome)) {}

LibraryHandOff::~LibraryHandOff() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void LibraryHandOff::Submit(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        files_.push_back(path);
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); }); // started with the first file
    }
    wake_.notify_all();
}

void LibraryHandOff::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return files_.empty() && !busy_; });
}

bool LibraryHandOff::IsBusy() const {
    std::lock_guard lock(mutex_);
    return busy_ || !files_.empty();
}

HRESULT LibraryHandOff::AddAndSynchronize(const std::string& path, bool* added) {
    *added = false;
    std::unique_ptr<IMediaLibrary> library;
    HRESULT hr = ConnectMediaLibrary(&library);
    if (FAILED(hr) || !library)
        return S_FALSE;
    hr = library->AddFile(path);
    if (FAILED(hr))
        return hr;
    *added = true;
    return library->Synchronize() == S_OK ? S_OK : E_FAIL;
}

void LibraryHandOff::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !files_.empty(); });
        if (files_.empty())
            return; // stopping, and every file went through
        const std::string path = std::move(files_.front());
        files_.pop_front();
        busy_ = true;
        lock.unlock();
        bool added = false;
        const HRESULT hr = AddAndSynchronize(path, &added);
        if (outcome_)
            outcome_(path, hr, added);
        lock.lock();
        busy_ = false;
        if (files_.empty())
            idle_.notify_all();
    }
}
