// The process's user-interface hooks and the two error display functions.
#include "engine/UserInterface.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/StringTable.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::shared_ptr<IUserInterface> g_ui;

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

void ShowTransferError() {
    ShowErrorMessage(LoadStringText(219), false);
}
