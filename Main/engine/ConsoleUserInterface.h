// The headless user interface: texts go to standard error, the task list is a loop that runs
// the queue step every 100 ms and prints its status line while it changes.
#pragma once

#include "engine/UserInterface.h"

#include <cstdio>

class CConsoleUserInterface : public IUserInterface {
public:
    explicit CConsoleUserInterface(std::FILE* out = stderr) : out_(out) {}

    void MessageBox(const std::string& text, MessageIcon icon) override;
    void ShowError(const std::string& text, bool modal) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowMissingComponent(const std::string& message, const std::string& link) override;
    void RunTaskList(CQuenlixDoc& doc, bool closingMode) override;

    // Errors shown so far (transfer errors included).
    int ErrorCount() const { return errors_; }

private:
    std::FILE* out_;
    int errors_ = 0;
};
