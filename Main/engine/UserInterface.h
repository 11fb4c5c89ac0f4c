// What the engine asks of the user interface: message boxes, the modeless error display, the
// wait cursor, the missing-component dialog and the modal task list. The windows implement it
// later; ConsoleUserInterface serves the headless tools and tests.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CQuenlixDoc;

enum class MessageIcon { None, Error, Information };

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    // A modal message box with an OK button.
    virtual void MessageBox(const std::string& text, MessageIcon icon) = 0;
    // The error display: modal box or modeless error dialog. "§APPNAME§" is already replaced.
    virtual void ShowError(const std::string& text, bool modal) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The missing-component dialog with its download link, modal.
    virtual void ShowMissingComponent(const std::string& message, const std::string& link) = 0;
    // The task list, modal; in the closing mode it serves the queue and returns once it is idle.
    virtual void RunTaskList(CQuenlixDoc& doc, bool closingMode) = 0;
    // Runs `call` later on the user-interface thread; callable from any thread. The windowed
    // interface queues it to the event loop; by default it waits in a process-wide list that
    // RunPostedUserInterfaceCalls empties (the document does so at every queue step).
    virtual void Post(std::function<void()> call);
};

// Runs the calls waiting in the default list, in the order they were posted (user-interface
// thread only).
void RunPostedUserInterfaceCalls();

// The process's user interface (a console one until replaced).
IUserInterface& UI();
// Replaces it (nullptr restores the console one); returns the previous one.
std::shared_ptr<IUserInterface> SetUserInterface(std::shared_ptr<IUserInterface> ui);

// Replaces "§APPNAME§" and shows the text modally or in the modeless error dialog.
void ShowErrorMessage(const std::string& text, bool modal);
// String 219, modeless, with detail (the file and the reason) as its second line when given.
void ShowTransferError(const std::string& detail = {});

// The wait cursor for the lifetime of the object.
class CWaitCursor {
public:
    CWaitCursor() { UI().BeginWaitCursor(); }
    ~CWaitCursor() { UI().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
