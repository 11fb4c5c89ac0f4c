// Messages to the user: a message box, or with DRENNET_BATCH=1 a line on stderr only, so that a
// script is never held by a modal box. Tests replace both with a recorder.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace drennet {

void ShowMessage(QWidget* parent, const QString& text);
extern std::function<void(const QString&)> g_messageHook;

} // namespace drennet
