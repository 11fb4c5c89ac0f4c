// The help file's name, taken from the program's own executable.
#pragma once

#include <string>

// The executable's path with the extension of its file name replaced by `extension` (".pdf");
// a dot in a folder name is never taken for the extension, and a name without one gets the
// extension appended.
std::string HelpFilePath(const std::string& executablePath, const std::string& extension);

// The help command: opens the program's ".chm" help file, else its ".pdf", with the desktop's
// viewer; false when neither exists (the caller tells the user).
bool OpenHelpFile();
