// CJobControl: the process-wide job state behind the exported functions: the abort flag, the open
// log, the status word, the library-owned record of the last script and the worker thread.
//
// Threads: the exports run on the caller's thread; one worker thread runs a job. The abort flag
// is atomic (written by fuAbort, read by every step). `startMutex_` serialises starting a job and
// guards the script record and the thread object. `phase_` is Running from the start of a job
// until its final report is under way; a start while it is Running is refused with 1956 so that
// no second job runs over the first one's record, log and buffers. The log is opened and closed
// by the worker only.
#pragma once

#include "AuthoringJob.h"
#include "JobRecordAlloc.h"
#include "LogFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace oltaric {

class CJobControl {
public:
    static CJobControl& Instance();
    ~CJobControl();

    void Abort() { abortFlag_.store(1); }
    std::int32_t Status() const { return statusWord_; }
    // Null when refused.
    void* StartAuthoring(AuthoringJob* job);
    void* StartImage(AuthoringJob* job);
    void AuthorScript(std::uint32_t window, const char* path);
    void ClearAbortIfIdle();

private:
    enum Phase : int { kIdle = 0, kRunning = 1, kEnding = 2 };

    CJobControl() = default;
    // Under startMutex_: false (and 1956 posted) when a job runs; otherwise joins an ending worker.
    bool PrepareStart(std::uint32_t window);
    void Launch(void (CJobControl::*proc)(AuthoringJob*), AuthoringJob* job);
    // Starts proc on the worker thread for a job, as StartAuthoring and StartImage do.
    void* StartJob(void (CJobControl::*proc)(AuthoringJob*), AuthoringJob* job);
    void AuthoringThreadProc(AuthoringJob* job);
    void ImageThreadProc(AuthoringJob* job);
    // The final report of a job: status with its line, log closed, phase ends.
    // A reason, when given, is logged as an [ERR] line before the status line and queued for the
    // caller (StatusReasons.h).
    void EndJob(std::uint32_t window, std::int32_t code, const char* text, const std::string& reason = {});

    std::atomic<std::int32_t> abortFlag_{0};
    std::atomic<int> phase_{kIdle};
    std::int32_t statusWord_ = 0;
    LogFile log_;
    std::mutex startMutex_;
    std::thread worker_;
    JobRecordPtr scriptJob_;
};

// True when every count of the record is within its capacity and every text field is terminated.
bool JobRecordIsValid(const AuthoringJob& job);

} // namespace oltaric
