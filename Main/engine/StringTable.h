// The main program's string table (the texts the engine, handlers and devices show) and the
// small formatter for its "%s"/"%d" patterns.
#pragma once

#include "core/Types.h"

#include <string>
#include <string_view>
#include <vector>

// The text of a string id; empty for an id the table does not hold.
std::string LoadStringText(UINT id);

// Replaces each "%s", "%d" or "%.2d" of `pattern` in turn with the next argument ("%%" is one
// "%"); missing arguments leave the placeholder empty. The pattern comes from the table, the
// arguments are plain text, so nothing in an argument is ever read as a placeholder.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

// The application's name, which replaces "§APPNAME§" wherever a text is shown.
std::string GetAppName();
std::string ReplaceAppName(std::string text);
