// LibraryHandOff: hands finished files to the media library on a worker thread of its own, one
// file after another in the order they finished, so a slow library never holds up the window
// or the task queue. Each file gets its own connection, add and synchronisation; what went
// wrong is reported through a text posted to the user-interface thread.
//
// Threads: Submit from the user-interface thread; the worker runs the library calls. The
// destructor lets the worker finish the files already handed over, then joins it.
#pragma once

#include "core/HResult.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LibraryHandOff {
public:
    // The outcome of one file: S_OK, S_FALSE when the library is not installed, or the failure.
    // Runs on the worker; it only decides what to tell the user.
    using Outcome = std::function<void(const std::string& path, HRESULT result, bool added)>;

    explicit LibraryHandOff(Outcome outcome);
    ~LibraryHandOff();
    LibraryHandOff(const LibraryHandOff&) = delete;
    LibraryHandOff& operator=(const LibraryHandOff&) = delete;

    void Submit(const std::string& path);
    // Blocks until every file handed over so far went through the library.
    void WaitUntilIdle();
    // Whether some file handed over has not gone through yet.
    bool IsBusy() const;

private:
    // One file through the library: connect, add, synchronise. `added` tells a failed
    // synchronisation from a failed add.
    static HRESULT AddAndSynchronize(const std::string& path, bool* added);
    void Run();

    Outcome outcome_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> files_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
