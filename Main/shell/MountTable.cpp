// Reading the mount table and choosing the volumes to show.
#include "shell/MountTable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace shell {

namespace {

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool ReadFlag(const std::string& file) {
    std::ifstream in(file);
    int v = 0;
    return in >> v && v == 1;
}

bool Under(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

std::vector<MountEntry> ParseMountInfo(const std::string& text) {
    std::vector<MountEntry> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        std::vector<std::string> fields;
        for (std::string w; f >> w;)
            fields.push_back(w);
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 6 || dash == fields.end() || dash - fields.begin() < 6 || fields.end() - dash < 3)
            continue;
        out.push_back(MountEntry{Unescape(fields[4]), Unescape(*(dash + 2)), *(dash + 1)});
    }
    return out;
}

std::vector<MountEntry> ReadMountInfo(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

bool IsRemovableDevice(const std::string& devnode, const std::string& sysRoot) {
    if (devnode.rfind("/dev/", 0) != 0)
        return false;
    const std::string name = devnode.substr(5);
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    const std::string node = sysRoot + "/class/block/" + name;
    if (ReadFlag(node + "/removable") || ReadFlag(node + "/../removable"))
        return true;
    char resolved[PATH_MAX];
    if (realpath(node.c_str(), resolved))
        return std::string(resolved).find("/usb") != std::string::npos;
    return false;
}

std::vector<std::string> VolumeMountPoints(const std::vector<MountEntry>& mounts,
                                           const std::function<bool(const std::string&)>& removable) {
    std::vector<std::string> out;
    bool root = false;
    for (const MountEntry& m : mounts) {
        if (m.mountPoint == "/") {
            root = true;
            continue;
        }
        const bool userMount = Under(m.mountPoint, "/media") || Under(m.mountPoint, "/run/media") ||
                               Under(m.mountPoint, "/mnt");
        if (!userMount && !(removable && removable(m.source)))
            continue;
        out.erase(std::remove(out.begin(), out.end(), m.mountPoint), out.end());
        out.push_back(m.mountPoint);
    }
    if (root)
        out.insert(out.begin(), "/");
    return out;
}

} // namespace shell
