// The folder combo's chain of entries.
#include "shell/FolderChain.h"

#include <algorithm>

namespace shell {

std::vector<Location> SubFoldersOf(const Location& place, NameSpace& ns) {
    std::vector<Location> out;
    if (place.IsDesktop()) {
        out.push_back(Location::Home());
        out.push_back(Location::Computer());
        for (const std::string& name : ns.SubFolders(place.Path(ns)))
            out.push_back(Location({Location::kDesktopPrefix + name}));
        return out;
    }
    if (place == Location::Computer()) {
        for (const std::string& mp : ns.Volumes())
            out.push_back(place.Child(mp));
        return out;
    }
    const std::string path = place.Path(ns);
    if (!path.empty())
        for (const std::string& name : ns.SubFolders(path))
            out.push_back(place.Child(name));
    return out;
}

std::vector<FolderChainEntry> BuildFolderChain(const Location& chosen, NameSpace& ns) {
    std::vector<Location> chain{Location()};
    const auto desktopChildren = SubFoldersOf(Location(), ns);
    chain.insert(chain.end(), desktopChildren.begin(), desktopChildren.end());

    const auto computer = std::find(chain.begin(), chain.end(), Location::Computer());
    const auto volumes = SubFoldersOf(Location::Computer(), ns);
    chain.insert(computer == chain.end() ? chain.end() : computer + 1, volumes.begin(), volumes.end());

    std::vector<Location> missing; // deepest first
    Location walk = chosen;
    while (std::find(chain.begin(), chain.end(), walk) == chain.end()) {
        missing.push_back(walk);
        walk.RemoveLastStep();
    }
    auto at = std::find(chain.begin(), chain.end(), walk) + 1;
    chain.insert(at, missing.rbegin(), missing.rend());

    std::vector<FolderChainEntry> out;
    for (const Location& loc : chain)
        out.push_back(FolderChainEntry{loc, loc.DisplayName(ns), loc.Depth(), loc == chosen});
    return out;
}

} // namespace shell
