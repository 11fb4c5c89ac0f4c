// Opening discs by id, resolving "<disc>/<path>" strings, and the small helpers of disc paths.
#include "discfiles/DiscFiles.h"

#include "discfiles/FolderDisc.h"
#include "discfiles/MountInfo.h"
#include "discfiles/UdfDisc.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace discfiles {
namespace {

// The folder disc of a folder that holds VIDEO_TS, or is VIDEO_TS itself.
std::unique_ptr<IDiscFileSystem> OpenFolder(const std::string& id, const std::string& folder) {
    FolderDisc probe(id, folder);
    fs::path path = fs::path(folder).lexically_normal();
    if (path.filename().empty())
        path = path.parent_path(); // a trailing '/'
    if (!probe.Locate("VIDEO_TS") && SameName(path.filename().string(), "VIDEO_TS")) {
        // The disc is the folder that holds VIDEO_TS; it is also the disc's id, so that paths
        // joined to the id lead back into this disc.
        std::string root = path.has_parent_path() ? path.parent_path().string() : std::string(".");
        return std::make_unique<FolderDisc>(root, root);
    }
    return std::make_unique<FolderDisc>(id, folder);
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<std::string> SplitDiscPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!cur.empty())
                parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(std::move(cur));
    return parts;
}

std::unique_ptr<IDiscFileSystem> OpenDisc(const std::string& id) {
    struct stat st {};
    if (id.empty() || ::stat(id.c_str(), &st) != 0)
        return nullptr;
    if (S_ISDIR(st.st_mode))
        return OpenFolder(id, id);
    if (S_ISBLK(st.st_mode)) {
        // A mounted disc is read through the file system, which needs no access to the device.
        auto mounts = ReadMountInfo();
        if (auto at = FindMountPoint(mounts, major(st.st_rdev), minor(st.st_rdev)))
            return std::make_unique<FolderDisc>(id, *at);
        return UdfDisc::Create(id, id);
    }
    if (S_ISREG(st.st_mode))
        return UdfDisc::Create(id, id);
    return nullptr;
}

std::string JoinDiscPath(const std::string& discId, std::string_view path) {
    std::string out = discId;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    for (const auto& part : SplitDiscPath(path)) {
        if (out.empty() || out.back() != '/')
            out += '/';
        out += part;
    }
    return out;
}

DiscPath ResolveDiscPath(const std::string& fullPath) {
    DiscPath result;
    // The whole path first, then ever shorter prefixes ending before a '/'.
    std::vector<std::size_t> ends{fullPath.size()};
    for (std::size_t i = fullPath.size(); i-- > 1;)
        if (fullPath[i] == '/')
            ends.push_back(i);
    for (std::size_t end : ends) {
        std::string prefix(fullPath, 0, end);
        std::string rest = end < fullPath.size() ? fullPath.substr(end + 1) : std::string();
        struct stat st {};
        if (prefix.empty() || ::stat(prefix.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            result.disc = std::make_unique<FolderDisc>(prefix, prefix);
            result.path = rest;
        } else if (rest.empty() && S_ISREG(st.st_mode)) {
            // A plain file of a folder.
            fs::path p(prefix);
            std::string parent = p.has_parent_path() ? p.parent_path().string() : std::string(".");
            result.disc = std::make_unique<FolderDisc>(parent, parent);
            result.path = p.filename().string();
        } else if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) {
            result.disc = OpenDisc(prefix);
            result.path = rest;
        }
        if (!result.disc)
            result.path.clear();
        return result;
    }
    return result;
}

bool ReadWholeFile(IDiscFile& file, std::uint64_t maxSize, std::vector<std::uint8_t>& out) {
    std::uint64_t size = file.Size();
    if (size > maxSize)
        return false;
    out.resize(std::size_t(size));
    std::size_t done = 0;
    return file.ReadAt(0, out.data(), out.size(), &done) && done == out.size();
}

} // namespace discfiles
