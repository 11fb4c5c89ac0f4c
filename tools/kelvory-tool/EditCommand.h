// kelvory-tool edit IN OUT CMD...: drives the cover view offscreen (96 dpi, zoom 1, scroll 0)
// with mouse, keyboard and command steps, answering its dialogs from the script, and saves the
// result to OUT. Returns the exit code (2 usage, 1 failure, with a message on stderr).
#pragma once

#include <string>
#include <vector>

int RunEdit(const std::vector<std::string>& args);
