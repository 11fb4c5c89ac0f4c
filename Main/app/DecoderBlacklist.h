// Keeps the outside decoder package out of this program: its per-user "blacklist" value lists
// the program file names it does not load itself into.
#pragma once

#include <string>

// The value with `programName` and ";" appended, or unchanged when it is empty (the package
// lists nothing) or already names the program.
std::u16string AddToBlacklistValue(const std::u16string& value, const std::u16string& programName);

// Reads and updates HKCU\Software\GNU\ffdshow\blacklist for our executable's file name.
void AddToFfdshowBlacklist();
