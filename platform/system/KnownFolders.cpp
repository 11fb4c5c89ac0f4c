// Resolution of the known folders from the XDG environment.
#include "system/KnownFolders.h"

#include "system/Process.h"
#include "system/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace sys {
namespace {

std::string Env(const FolderEnvironment& env, const std::string& name) {
    if (!env.getenv)
        return {};
    auto v = env.getenv(name);
    return v ? *v : std::string();
}

// An XDG base variable counts only when it holds an absolute path.
std::string BaseDir(const FolderEnvironment& env, const char* name, const std::string& home,
                    const char* fallback) {
    std::string v = Env(env, name);
    if (!v.empty() && v.front() == '/')
        return v;
    return home + "/" + fallback;
}

std::string StripSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string UserDir(const FolderEnvironment& env, const std::string& home, const char* key,
                    const char* fallback) {
    std::ifstream in(BaseDir(env, "XDG_CONFIG_HOME", home, ".config") + "/user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        auto dirs = ParseUserDirs(text.str(), home);
        if (auto it = dirs.find(key); it != dirs.end())
            return it->second;
    }
    return home + "/" + fallback;
}

std::string CommonAppData(const FolderEnvironment& env) {
    if (env.executablePath.empty())
        return "/var/lib";
    fs::path prefix = fs::path(env.executablePath).parent_path().parent_path();
    if (prefix.empty() || prefix == "/" || prefix == "/usr")
        return "/var/lib";
    return (prefix / "var" / "lib").string();
}

} // namespace

FolderEnvironment FolderEnvironment::Current() {
    FolderEnvironment env;
    env.getenv = [](const std::string& name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name.c_str()))
            return std::string(v);
        if (name == "HOME") {
            std::vector<char> buf(16384);
            passwd pw{};
            passwd* found = nullptr;
            if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
                return std::string(found->pw_dir);
        }
        return std::nullopt;
    };
    env.executablePath = ExecutablePath();
    return env;
}

HRESULT GetKnownFolder(int csidl, const FolderEnvironment& env, std::string& path) {
    const int folder = csidl & ~CSIDL_FLAG_MASK;
    if (folder == CSIDL_COMMON_APPDATA) {
        path = CommonAppData(env);
        return S_OK;
    }
    std::string home = StripSlashes(Env(env, "HOME"));
    if (home.empty() || home.front() != '/')
        return E_FAIL;
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = UserDir(env, home, "XDG_DESKTOP_DIR", "Desktop");
        break;
    case CSIDL_PERSONAL:
        path = UserDir(env, home, "XDG_DOCUMENTS_DIR", "Documents");
        break;
    case CSIDL_MYMUSIC:
        path = UserDir(env, home, "XDG_MUSIC_DIR", "Music");
        break;
    case CSIDL_MYVIDEO:
        path = UserDir(env, home, "XDG_VIDEOS_DIR", "Videos");
        break;
    case CSIDL_MYPICTURES:
        path = UserDir(env, home, "XDG_PICTURES_DIR", "Pictures");
        break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        path = BaseDir(env, "XDG_DATA_HOME", home, ".local/share");
        break;
    case CSIDL_PROFILE:
        path = home;
        break;
    default:
        return E_INVALIDARG;
    }
    path = StripSlashes(path);
    return S_OK;
}

HRESULT GetKnownFolder(int csidl, std::string& path) {
    return GetKnownFolder(csidl, FolderEnvironment::Current(), path);
}

std::string TempFolder(const FolderEnvironment& env) {
    std::string t = StripSlashes(Env(env, "TMPDIR"));
    if (t.empty() || t.front() != '/')
        t = "/tmp";
    if (t.back() != '/')
        t += '/';
    return t;
}

std::string TempFolder() {
    return TempFolder(FolderEnvironment::Current());
}

} // namespace sys

namespace {

// The folder for the buffer forms: created for CSIDL_FLAG_CREATE; S_FALSE when it does not exist.
HRESULT FolderFor(int csidl, std::string& folder) {
    HRESULT hr = sys::GetKnownFolder(csidl, folder);
    if (FAILED(hr))
        return hr;
    std::error_code ec;
    if (csidl & CSIDL_FLAG_CREATE) {
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec))
            return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    }
    return fs::is_directory(folder, ec) ? S_OK : S_FALSE;
}

// The UTF-16 form of a path; false when the bytes are not UTF-8.
bool ToUtf16(const std::string& utf8, std::u16string& out) {
    try {
        out = fs::path(utf8).u16string();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPSTR path) {
    if (!path)
        return E_POINTER;
    path[0] = '\0';
    std::string folder;
    HRESULT hr = FolderFor(csidl, folder);
    if (FAILED(hr))
        return hr;
    if (folder.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return hr;
}

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    if (!path)
        return E_POINTER;
    path[0] = 0;
    std::string folder;
    HRESULT hr = FolderFor(csidl, folder);
    if (FAILED(hr))
        return hr;
    std::u16string wide;
    if (!ToUtf16(folder, wide))
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    if (wide.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::copy(wide.begin(), wide.end(), path);
    path[wide.size()] = 0;
    return hr;
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
    std::string t = sys::TempFolder();
    if (!buffer || size < t.size() + 1)
        return DWORD(t.size() + 1);
    std::memcpy(buffer, t.c_str(), t.size() + 1);
    return DWORD(t.size());
}

DWORD GetTempPath(DWORD size, LPWSTR buffer) {
    std::u16string t;
    if (!ToUtf16(sys::TempFolder(), t))
        t = u"/tmp/";
    if (!buffer || size < t.size() + 1)
        return DWORD(t.size() + 1);
    std::copy(t.begin(), t.end(), buffer);
    buffer[t.size()] = 0;
    return DWORD(t.size());
}
