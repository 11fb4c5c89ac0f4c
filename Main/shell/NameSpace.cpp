// The system's namespace over the file system and the mount table.
#include "shell/NameSpace.h"

#include "shell/MountTable.h"

#include "system/KnownFolders.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace shell {

namespace {

class SystemNameSpace final : public NameSpace {
public:
    std::string HomePath() override {
        std::string path;
        sys::GetKnownFolder(CSIDL_PROFILE, sys::FolderEnvironment::Current(), path);
        return path;
    }
    std::string DesktopPath() override {
        std::string path;
        sys::GetKnownFolder(CSIDL_DESKTOPDIRECTORY, sys::FolderEnvironment::Current(), path);
        return path;
    }
    std::vector<std::string> Volumes() override {
        return VolumeMountPoints(ReadMountInfo(), [](const std::string& dev) { return IsRemovableDevice(dev); });
    }
    std::vector<std::string> SubFolders(const std::string& path) override { return ListSubFolders(path); }
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

NameSpace& NameSpace::System() {
    static SystemNameSpace ns;
    return ns;
}

std::vector<std::string> ListSubFolders(const std::string& path) {
    std::vector<std::string> out;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return out;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st{};
        const std::string child = (path == "/" ? "" : path) + "/" + e->d_name;
        if (stat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            out.emplace_back(e->d_name);
    }
    closedir(dir);
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

} // namespace shell
