// The handheld console scan over the mounted volumes.
#include "devices/ConsoleScan.h"

#include "shell/MountTable.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <mutex>

namespace {

std::mutex g_sourceLock;
ConsoleMountSource g_source;

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The entry of `folder` named `name` in any case, when it is a folder.
std::optional<std::string> FindFolder(const std::string& folder, const char* name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name) != 0)
            continue;
        struct stat st{};
        const std::string path = Join(folder, e->d_name);
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            found = path;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

std::optional<ConsoleFolders> FindHandheldConsole(const std::vector<std::string>& mountPoints) {
    for (const std::string& root : mountPoints) {
        if (!FindFolder(root, "PSP"))
            continue;
        ConsoleFolders f;
        f.root = root;
        f.video = FindFolder(root, "VIDEO").value_or(Join(root, "VIDEO"));
        f.music = FindFolder(root, "MUSIC").value_or(Join(root, "MUSIC"));
        return f;
    }
    return std::nullopt;
}

void SetConsoleMountSource(ConsoleMountSource source) {
    std::lock_guard lock(g_sourceLock);
    g_source = std::move(source);
}

std::vector<std::string> ConsoleMountCandidates() {
    {
        std::lock_guard lock(g_sourceLock);
        if (g_source)
            return g_source();
    }
    std::vector<std::string> out;
    for (const std::string& mp :
         shell::VolumeMountPoints(shell::ReadMountInfo(), [](const std::string& dev) { return shell::IsRemovableDevice(dev); }))
        if (mp != "/")
            out.push_back(mp);
    return out;
}
