// The windows' own texts by string id (menus, dialogs, about box), over the engine's table.
#pragma once

#include "core/Types.h"

#include <QString>

#include <string>

// The text of a string id, "§APPNAME§" replaced by the application's name.
QString UiText(UINT id);
// A literal text of a window with "§APPNAME§" replaced.
QString AppText(const std::string& text);
