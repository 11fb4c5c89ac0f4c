// Splitting of a platform-style command line ("Kelvory.exe \"C:/a b/New.xml\"") into the program
// and its arguments, and the WinExec start built on it, for the places that start a companion
// program from one command line. Nothing is ever handed to a shell.
#pragma once

#include "core/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace sys {

// The platform's rules: the program runs to the next blank, or between double quotes; arguments
// are separated by blanks; inside double quotes blanks are kept; 2n backslashes before a quote
// give n backslashes and a quote that opens or closes, 2n+1 give n backslashes and a literal
// quote; "" inside quotes is a literal quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Where WinExec finds a program named without a folder: beside the running executable, then on
// PATH; a trailing ".exe" is dropped when only the name without it exists. Empty when not found.
std::string FindProgram(const std::string& name);

} // namespace sys

// Starts the command line's program with its arguments (no shell) and lets it run on its own.
// Returns a value above 31 on success, else ERROR_FILE_NOT_FOUND (2), ERROR_PATH_NOT_FOUND (3),
// ERROR_BAD_FORMAT (11) or 0. The show state is not used here.
UINT WinExec(LPCSTR cmdLine, UINT show);
