// Known folders (desktop, documents, videos, music, pictures, application data, temporary),
// named by the platform's CSIDL numbers and found from the XDG user folders.
//
// Per-user folders: $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), falling back to the
// XDG default names (~/Desktop, ~/Documents, ~/Music, ~/Pictures, ~/Videos). Application data:
// $XDG_DATA_HOME (default ~/.local/share). Common application data: the installation's var/lib
// (the folder above the executable's, "/var/lib" for an installation under /usr).
// Temporary: $TMPDIR when it is an absolute path, else /tmp.
#pragma once

#include "core/HResult.h"
#include "messages/Messages.h"

#include <functional>
#include <optional>
#include <string>

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005; // documents
constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
constexpr int CSIDL_MYMUSIC = 0x000D;
constexpr int CSIDL_MYVIDEO = 0x000E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;

constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Fills `path` (MAX_PATH bytes, UTF-8, no trailing slash) with the folder. S_OK when the folder
// exists (or was created for CSIDL_FLAG_CREATE), S_FALSE when it does not exist (the path is
// still filled), E_INVALIDARG for an unknown number, E_POINTER for a null buffer, a Win32-based
// failure when the path does not fit or the folder cannot be created.
HRESULT SHGetFolderPath(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPSTR path);
// The same for the UTF-16 programs (MAX_PATH code units).
HRESULT SHGetFolderPath(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPWSTR path);

// Copies the temporary folder, ending in '/', into `buffer` when it fits; returns its length
// without the terminator, or the size needed (terminator included) when `size` is too small.
DWORD GetTempPath(DWORD size, LPSTR buffer);
DWORD GetTempPath(DWORD size, LPWSTR buffer);

namespace sys {

// Where the folders come from: environment variables and the running executable's path.
struct FolderEnvironment {
    std::function<std::optional<std::string>(const std::string&)> getenv;
    std::string executablePath;

    // The process's own environment ($HOME falls back to the password database).
    static FolderEnvironment Current();
};

// The folder's path without creating it; E_INVALIDARG for an unknown number, E_FAIL when no
// home folder is known.
HRESULT GetKnownFolder(int csidl, const FolderEnvironment& env, std::string& path);
HRESULT GetKnownFolder(int csidl, std::string& path);

std::string TempFolder(const FolderEnvironment& env); // ends in '/'
std::string TempFolder();

} // namespace sys
