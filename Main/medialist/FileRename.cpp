// Renaming a listed file without replacing another one.
#include "medialist/FileRename.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace medialist {

namespace {

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the extension's dot in the name part, npos when none.
std::size_t ExtensionDot(const std::string& path) {
    const std::size_t start = NameStart(path);
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && dot >= start ? dot : std::string::npos;
}

} // namespace

std::string EditableName(const std::string& path) {
    const std::size_t start = NameStart(path);
    const std::size_t dot = ExtensionDot(path);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string RenamedPath(const std::string& path, const std::string& newName) {
    const std::size_t dot = ExtensionDot(path);
    return path.substr(0, NameStart(path)) + newName + (dot == std::string::npos ? "" : path.substr(dot));
}

RenameOutcome RenameMediaFile(const std::string& path, const std::string& newName, std::string* newPath,
                              std::string* detail) {
    if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos ||
        newName.find('\0') != std::string::npos)
        return RenameOutcome::InvalidName;
    const std::string target = RenamedPath(path, newName);
    if (newPath)
        *newPath = target;
    if (target == path)
        return RenameOutcome::Unchanged;
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return RenameOutcome::Renamed;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace move: a hard link fails on an existing name too.
        if (link(path.c_str(), target.c_str()) == 0) {
            if (unlink(path.c_str()) == 0)
                return RenameOutcome::Renamed;
            err = errno;
            unlink(target.c_str());
        } else {
            err = errno;
        }
    }
    if (err == EEXIST)
        return RenameOutcome::AlreadyExists;
    if (detail)
        *detail = std::strerror(err);
    return RenameOutcome::Failed;
}

} // namespace medialist
