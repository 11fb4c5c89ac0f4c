// The engine's user interface with windows: message boxes, modeless error boxes, the wait
// cursor, the missing-component notice and the task list dialog.
#pragma once

#include "engine/UserInterface.h"

class QWidget;

class CQtUserInterface : public IUserInterface {
public:
    void MessageBox(const std::string& text, MessageIcon icon) override;
    void ShowError(const std::string& text, bool modal) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowMissingComponent(const std::string& message, const std::string& link) override;
    void RunTaskList(CQuenlixDoc& doc, bool closingMode) override;
    void Post(std::function<void()> call) override;

    // The window the boxes belong to (the main window once it exists).
    void SetOwner(QWidget* owner) { m_pOwner = owner; }

private:
    QWidget* m_pOwner = nullptr;
};
