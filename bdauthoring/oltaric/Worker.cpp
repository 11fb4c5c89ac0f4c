// CWorker: status, progress and log reporting shared by every step of a job.
#include "Worker.h"

#include "StatusCodes.h"
#include "StatusReasons.h"
#include "messages/Messages.h"

namespace oltaric {

void PostToWindow(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (window == 0)
        return;
    PostMessage(msg::HandleFromDword(window), message, wParam, lParam);
}

void ReportStatus(std::uint32_t window, LogFile* log, std::int32_t code, const char* text) {
    NoteErrorStatus(code, text);
    PostToWindow(window, WM_BD_STATUS, std::uintptr_t(code), 0);
    PostToWindow(window, BD_MSG_STATUS, std::uintptr_t(code), 0);
    if (text && log)
        log->Write(FormatStatusLine(code, text));
}

bool CWorker::Aborted() const { return m_pAbortFlag && m_pAbortFlag->load() == 1; }

void CWorker::PostStatus(std::int32_t code) const { ReportStatus(m_hNotifyWnd, m_pLog, code, StatusText(code)); }

void CWorker::PostStatus(std::int32_t code, const char* text) const { ReportStatus(m_hNotifyWnd, m_pLog, code, text); }

void CWorker::PostProgress(std::int32_t value) const {
    PostToWindow(m_hNotifyWnd, WM_BD_PROGRESS, 0, value);
    PostToWindow(m_hNotifyWnd, BD_MSG_PROGRESS, 0, value);
}

void CWorker::Log(const char* text) const {
    if (m_pLog && text)
        m_pLog->Write(text);
}

} // namespace oltaric
