// The headless user interface over standard error.
#include "engine/ConsoleUserInterface.h"

#include "engine/QuenlixDoc.h"
#include "engine/StringTable.h"

#include <chrono>
#include <cmath>

void CConsoleUserInterface::MessageBox(const std::string& text, MessageIcon icon) {
    if (icon == MessageIcon::Error)
        ++errors_;
    std::fprintf(out_, "%s%s\n", icon == MessageIcon::Error ? "error: " : "", ReplaceAppName(text).c_str());
    std::fflush(out_);
}

void CConsoleUserInterface::ShowError(const std::string& text, bool) {
    ++errors_;
    std::fprintf(out_, "error: %s\n", text.c_str());
    std::fflush(out_);
}

void CConsoleUserInterface::ShowMissingComponent(const std::string& message, const std::string& link) {
    ++errors_;
    std::fprintf(out_, "error: %s\n  %s\n", ReplaceAppName(message).c_str(), link.c_str());
    std::fflush(out_);
}

void CConsoleUserInterface::RunTaskList(CQuenlixDoc& doc, bool) {
    std::string lastStatus;
    int lastPercent = -2;
    for (;;) {
        bool idle = false;
        std::string status;
        float progress = 0;
        doc.ProcessQueue(idle, status, progress);
        if (idle)
            break;
        const int percent = progress < 0 ? -1 : int(std::lround(progress * 100));
        if (!status.empty() && (status != lastStatus || percent != lastPercent)) {
            std::string line = status;
            for (char& c : line)
                if (c == '\n')
                    c = ' ';
            if (percent < 0)
                std::fprintf(out_, "%s [...]\n", line.c_str());
            else
                std::fprintf(out_, "%s [%d%%]\n", line.c_str(), percent);
            std::fflush(out_);
            lastStatus = status;
            lastPercent = percent;
        }
        // The task list's 100 ms step, cut short when the running transfer ends.
        doc.WaitForNextStep(std::chrono::milliseconds(100));
    }
}
