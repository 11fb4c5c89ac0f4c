// Opening a web address in the user's browser and a local file with its default application,
// both through xdg-open with the target as its one argument (never through a shell).
#pragma once

#include "core/HResult.h"
#include "messages/Messages.h"

#include <string>
#include <string_view>

namespace sys {

// The failure when no desktop opener (xdg-open) is installed: ERROR_NO_ASSOCIATION.
constexpr HRESULT kNoOpener = HRESULT_FROM_WIN32(1155);

// True for an absolute http or https address with a host and no blanks or control characters;
// every other scheme (file, javascript, mailto, ...) is refused.
bool IsBrowsableUrl(std::string_view url);

// Hands the address to the desktop's opener. E_INVALIDARG for a refused address, kNoOpener when
// there is no opener.
HRESULT OpenUrl(const std::string& url);

// Opens an existing file or folder with its default application (the shell's "open" verb). The
// path is made absolute first so it can never be read as an option or an address.
HRESULT OpenFile(const std::string& path);

} // namespace sys

constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

// The shell's "open" verb on a web address or a local path: above 32 on success, else
// SE_ERR_FNF (missing file or refused address), SE_ERR_NOASSOC (no opener). Only the verb
// "open" (or a null verb) is supported; parameters and folder must be null or empty.
INT_PTR ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
// The same for the UTF-16 programs; a target that is not valid UTF-16 gives SE_ERR_FNF.
INT_PTR ShellExecute(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show);
