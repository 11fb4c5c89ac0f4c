// Places in the namespace and their file-system paths.
#include "shell/Location.h"

namespace shell {

namespace {

std::string Trim(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The steps of `path` below `folder`, or false when it does not lie there.
bool StepsBelow(const std::string& path, const std::string& folder, std::vector<std::string>* steps) {
    if (folder.empty())
        return false;
    std::string rest;
    if (folder == "/") {
        rest = path.substr(1);
    } else if (path == folder) {
        rest.clear();
    } else if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
               path[folder.size()] == '/') {
        rest = path.substr(folder.size() + 1);
    } else {
        return false;
    }
    steps->clear();
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t slash = rest.find('/', start);
        if (slash == std::string::npos)
            slash = rest.size();
        const std::string part = rest.substr(start, slash - start);
        if (!part.empty() && part != ".")
            steps->push_back(part);
        start = slash + 1;
    }
    return true;
}

std::string LastPart(const std::string& path) {
    if (path == "/")
        return "/";
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

Location Location::FromPath(const std::string& rawPath, NameSpace& ns) {
    const std::string path = Trim(rawPath);
    if (path.empty() || path[0] != '/')
        return Location();
    std::vector<std::string> rest;
    const std::string desktop = Trim(ns.DesktopPath());
    if (StepsBelow(path, desktop, &rest)) {
        if (rest.empty())
            return Location();
        std::vector<std::string> steps{kDesktopPrefix + rest[0]};
        steps.insert(steps.end(), rest.begin() + 1, rest.end());
        return Location(steps);
    }
    const std::string home = Trim(ns.HomePath());
    if (StepsBelow(path, home, &rest)) {
        std::vector<std::string> steps{kHome};
        steps.insert(steps.end(), rest.begin(), rest.end());
        return Location(steps);
    }
    std::string best;
    for (const std::string& mp : ns.Volumes()) {
        std::vector<std::string> ignored;
        if (StepsBelow(path, Trim(mp), &ignored) && Trim(mp).size() >= best.size())
            best = Trim(mp);
    }
    if (best.empty() || !StepsBelow(path, best, &rest))
        return Location();
    std::vector<std::string> steps{kComputer, best};
    steps.insert(steps.end(), rest.begin(), rest.end());
    return Location(steps);
}

Location Location::Child(const std::string& step) const {
    Location child = *this;
    child.steps_.push_back(step);
    return child;
}

void Location::RemoveLastStep() {
    if (!steps_.empty())
        steps_.pop_back();
}

Location Location::Parent() const {
    Location parent = *this;
    parent.RemoveLastStep();
    return parent;
}

std::string Location::Path(NameSpace& ns) const {
    if (steps_.empty())
        return Trim(ns.DesktopPath());
    std::string base;
    std::size_t next = 1;
    const std::string& first = steps_[0];
    if (first == kHome) {
        base = Trim(ns.HomePath());
    } else if (first.rfind(kDesktopPrefix, 0) == 0) {
        base = Trim(ns.DesktopPath()) + "/" + first.substr(std::string(kDesktopPrefix).size());
    } else if (first == kComputer) {
        if (steps_.size() < 2)
            return "";
        base = steps_[1];
        next = 2;
    } else {
        return "";
    }
    if (base.empty())
        return "";
    for (std::size_t i = next; i < steps_.size(); ++i)
        base += (base == "/" ? "" : "/") + steps_[i];
    return base;
}

std::string Location::DisplayName(NameSpace& ns) const {
    if (steps_.empty()) {
        // The desktop under the XDG user-dirs name it has in Spanish when the folder carries the
        // untranslated default name; a folder named otherwise keeps its own name.
        const std::string name = LastPart(Trim(ns.DesktopPath()));
        return name == "Desktop" ? "Escritorio" : name;
    }
    if (steps_.size() == 1) {
        if (steps_[0] == kComputer)
            return "Equipo";
        if (steps_[0] == kHome)
            return LastPart(Trim(ns.HomePath()));
        if (steps_[0].rfind(kDesktopPrefix, 0) == 0)
            return steps_[0].substr(std::string(kDesktopPrefix).size());
    }
    if (steps_.size() == 2 && steps_[0] == kComputer)
        return LastPart(steps_[1]);
    return steps_.back();
}

} // namespace shell
