// CWorker: base of every object that does one step of an authoring job. The creator makes one
// with new for one run, sets the three fields below before the first call and deletes it after.
//
// Threads: a worker runs on the job's worker thread only. The abort flag is written by the
// caller's thread (fuAbort) and only read here; it is atomic. The log is owned by the job
// control (theLogFile) and borrowed; the notify window is a 32-bit message-target handle.
#pragma once

#include "LogFile.h"

#include <atomic>
#include <cstdint>

namespace oltaric {

class CWorker {
public:
    std::uint32_t m_hNotifyWnd = 0;
    const std::atomic<std::int32_t>* m_pAbortFlag = nullptr;
    LogFile* m_pLog = nullptr;

    // True when the caller asked for cancellation (the flag reads exactly 1).
    bool Aborted() const;
    // Posts WM_BD_STATUS and BD_MSG_STATUS with the code, then appends its log line when the
    // code has a text.
    void PostStatus(std::int32_t code) const;
    // The same with an explicit text (nullptr: post only).
    void PostStatus(std::int32_t code, const char* text) const;
    // Posts WM_BD_PROGRESS and BD_MSG_PROGRESS with the value.
    void PostProgress(std::int32_t value) const;
    // Appends raw text to the log (when one is open).
    void Log(const char* text) const;
};

// Posts one message to a 32-bit message-target handle (silently dropped when it is 0 or gone).
void PostToWindow(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// The status pair with the code, and its log line in `log` when the code has a text.
void ReportStatus(std::uint32_t window, LogFile* log, std::int32_t code, const char* text);

} // namespace oltaric
