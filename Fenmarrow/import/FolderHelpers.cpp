// Folders of the editing program and names created exclusively.
#include "FolderHelpers.h"

#include "registry/ProfileSettings.h"
#include "system/KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

namespace fenmarrow {
namespace {

// Creates `path` if it does not exist; false (errno set) otherwise.
bool CreateExclusive(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The first of name(1), name(2), ... up to `attempts` that could be created; empty (errno set)
// when a name fails for another reason than existing, or none was free.
std::string CreateFirstFree(int attempts, const std::function<std::string(int)>& name) {
    for (int n = 1; n <= attempts; ++n) {
        const std::string path = name(n);
        if (CreateExclusive(path))
            return path;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

std::string KnownFolder(int csidl) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPath(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

} // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string GetTemporaryFolder() {
    char temp[MAX_PATH] = {};
    std::string fallback = GetTempPath(MAX_PATH, temp) > 0 ? temp : "/tmp/";
    registry::ProfileSettings settings("Pellix", "Fenmarrow");
    std::string folder = settings.GetProfileString("Directories", "Temporary", fallback);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string GetAppDataFolder() {
    return KnownFolder(CSIDL_APPDATA);
}

std::string GetMusicFolder() {
    return KnownFolder(CSIDL_MYMUSIC);
}

std::string GetImportCacheFolder() {
    std::filesystem::path base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    else
        return {};
    const std::filesystem::path folder = base / "Fenmarrow" / "Imported";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec) ? folder.string() : std::string();
}

std::string MakeUniqueFileName(const std::string& folder, const std::string& extension) {
    const std::string dir = folder.empty() ? GetTemporaryFolder() : folder;
    const std::string ext = extension.empty() ? "tmp" : extension;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> number(0, 32767);
    return CreateFirstFree(10000, [&](int) { return dir + "/" + std::to_string(number(random)) + "." + ext; });
}

std::string CreateCopyName(const std::string& folder, const std::string& source, const std::string& extension) {
    std::string name = source.substr(source.find_last_of('/') + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    const std::string base = (folder == "/" ? std::string() : folder) + "/" + name;
    return CreateFirstFree(100000, [&](int n) {
        return n == 1 ? base + "." + extension : base + " (" + std::to_string(n) + ")." + extension;
    });
}

} // namespace fenmarrow
