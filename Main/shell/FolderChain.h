// BuildFolderChain: the entries of a device page's folder combo for a chosen folder: the
// desktop, its own folders (the home folder, "Equipo", the folders of the desktop folder), the
// volumes right after "Equipo", and the chosen folder's ancestors, shallowest first, right after
// the first of them already in the chain, ending with the chosen folder. Each entry is indented
// by its depth; the one equal to the chosen folder is selected.
#pragma once

#include "shell/Location.h"

#include <string>
#include <vector>

namespace shell {

struct FolderChainEntry {
    Location location;
    std::string text;
    int indent = 0;
    bool selected = false;
};

std::vector<FolderChainEntry> BuildFolderChain(const Location& chosen, NameSpace& ns);

// The sub-folders the combo adds for a place: the desktop's own folders, the volumes of
// "Equipo", the sub-folders of any other place with a path.
std::vector<Location> SubFoldersOf(const Location& place, NameSpace& ns);

} // namespace shell
