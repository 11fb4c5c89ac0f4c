// Location: a place in the namespace, standing in for an item-ID list. It is a sequence of
// steps from the virtual desktop: none is the desktop itself; the first step is the home folder
// ("home"), a folder of the desktop folder ("desktop:" and its name) or "Equipo" ("computer"),
// whose steps are mount points; every later step is a sub-folder's name. The depth (number of
// steps) is the folder combo's indent.
#pragma once

#include "shell/NameSpace.h"

#include <string>
#include <vector>

namespace shell {

class Location {
public:
    static constexpr const char* kHome = "home";
    static constexpr const char* kComputer = "computer";
    static constexpr const char* kDesktopPrefix = "desktop:";

    Location() = default;
    explicit Location(std::vector<std::string> steps) : steps_(std::move(steps)) {}
    static Location Home() { return Location({kHome}); }
    static Location Computer() { return Location({kComputer}); }

    // The place of a file-system path: a folder of the desktop folder, else below the home
    // folder, else below the volume with the longest matching mount point. The desktop folder
    // itself is the desktop. A relative or empty path gives the desktop.
    static Location FromPath(const std::string& path, NameSpace& ns);

    const std::vector<std::string>& Steps() const { return steps_; }
    bool IsDesktop() const { return steps_.empty(); }
    int Depth() const { return int(steps_.size()); }
    bool operator==(const Location&) const = default;

    Location Child(const std::string& step) const;
    // The parent; the desktop stays the desktop.
    void RemoveLastStep();
    Location Parent() const;

    // File-system path; empty for "Equipo", which has none. The desktop gives the desktop folder.
    std::string Path(NameSpace& ns) const;
    // Text of the combo entry: the last step's name, the home folder's name, a mount point's last
    // part ("/" for the root), "Equipo", or the desktop folder's name for the desktop.
    std::string DisplayName(NameSpace& ns) const;

private:
    std::vector<std::string> steps_;
};

} // namespace shell
