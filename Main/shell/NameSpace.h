// NameSpace: the folders the device pages can show, standing in for the desktop's namespace: a
// virtual desktop (its files are those of the desktop folder), the home folder, the folders of
// the desktop folder, and "Equipo" (no folder of its own) holding the mounted volumes. Tests give
// their own folders and volumes.
#pragma once

#include <string>
#include <vector>

namespace shell {

class NameSpace {
public:
    virtual ~NameSpace() = default;
    virtual std::string HomePath() = 0;
    virtual std::string DesktopPath() = 0;
    // Mount points, in the order shown.
    virtual std::vector<std::string> Volumes() = 0;
    // Names of the visible sub-folders of a folder, in name order; empty when it cannot be read.
    virtual std::vector<std::string> SubFolders(const std::string& path) = 0;

    // The running system: $HOME, the desktop of the user folders, /proc/self/mountinfo.
    static NameSpace& System();
};

// Visible sub-folders of a real folder (hidden ones and files skipped), case-insensitive name
// order; shared by the system namespace and the tests' namespaces.
std::vector<std::string> ListSubFolders(const std::string& path);

} // namespace shell
