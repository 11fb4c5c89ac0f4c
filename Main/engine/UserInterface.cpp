// The process's user-interface hooks and the two error display functions.
#include "engine/UserInterface.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/StringTable.h"

#include <deque>
#include <mutex>

namespace {

std::mutex g_lock;
std::shared_ptr<IUserInterface> g_ui;

std::mutex g_postedLock;
std::deque<std::function<void()>> g_posted;

} // namespace

IUserInterface& UI() {
    std::lock_guard lock(g_lock);
    if (!g_ui)
        g_ui = std::make_shared<CConsoleUserInterface>();
    return *g_ui;
}

std::shared_ptr<IUserInterface> SetUserInterface(std::shared_ptr<IUserInterface> ui) {
    std::lock_guard lock(g_lock);
    auto previous = std::move(g_ui);
    g_ui = std::move(ui);
    return previous;
}

void ShowErrorMessage(const std::string& text, bool modal) {
    UI().ShowError(ReplaceAppName(text), modal);
}

void ShowTransferError(const std::string& detail) {
    std::string text = LoadStringText(219);
    if (!detail.empty())
        text += "\n" + detail;
    ShowErrorMessage(text, false);
}

void IUserInterface::Post(std::function<void()> call) {
    std::lock_guard lock(g_postedLock);
    g_posted.push_back(std::move(call));
}

void RunPostedUserInterfaceCalls() {
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(g_postedLock);
            if (g_posted.empty())
                return;
            call = std::move(g_posted.front());
            g_posted.pop_front();
        }
        call();
    }
}
