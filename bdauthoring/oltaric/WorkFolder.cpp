// Working folder naming, the final swap of the trees and the clean-up after a crashed run.
#include "WorkFolder.h"

#include "BDFolderTree.h"
#include "StatusReasons.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace oltaric {

namespace fs = std::filesystem;

namespace {

constexpr const char kPrefix[] = ".oltaric-work-";
constexpr std::array<const char*, 2> kTrees = {"BDMV", "CERTIFICATE"};

// Where an old tree waits inside the working folder while the new one takes its place.
std::string AsidePath(const std::string& work, const char* tree) { return JoinPath(work, std::string("old-") + tree); }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The process id in a working folder's name; 0 when the rest of the name is not a number.
long OwnerOf(const std::string& name) {
    const char* digits = name.c_str() + sizeof kPrefix - 1;
    char* end = nullptr;
    long pid = std::strtol(digits, &end, 10);
    return (end && *end == 0 && pid > 0) ? pid : 0;
}

bool RunIsGone(long pid) {
    if (pid == long(getpid()))
        return true;
    return pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

} // namespace

std::string WorkFolderPath(const std::string& target) { return JoinPath(target, kPrefix + std::to_string(getpid())); }

bool IsWorkFolderName(const std::string& name) { return name.rfind(kPrefix, 0) == 0 && OwnerOf(name) > 0; }

void RemoveWorkFolder(const std::string& work) {
    std::error_code ec;
    fs::remove_all(work, ec);
}

void RemoveStaleWorkFolders(const std::string& target) {
    std::error_code ec;
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsWorkFolderName(name) || !RunIsGone(OwnerOf(name)))
            continue;
        const std::string work = it->path().string();
        for (const char* tree : kTrees) {
            const std::string aside = AsidePath(work, tree), live = JoinPath(target, tree);
            if (Exists(aside) && !Exists(live))
                std::rename(aside.c_str(), live.c_str());
        }
        RemoveWorkFolder(work);
    }
}

bool CommitWorkFolder(const std::string& work, const std::string& target, std::string& reason) {
    // Each step is undone in reverse order when a later one fails.
    bool movedAside[kTrees.size()] = {};
    bool movedIn[kTrees.size()] = {};
    auto undo = [&] {
        for (std::size_t i = kTrees.size(); i-- > 0;) {
            const std::string live = JoinPath(target, kTrees[i]);
            if (movedIn[i])
                std::rename(live.c_str(), JoinPath(work, kTrees[i]).c_str());
            if (movedAside[i])
                std::rename(AsidePath(work, kTrees[i]).c_str(), live.c_str());
        }
    };
    for (std::size_t i = 0; i < kTrees.size(); ++i) {
        const std::string live = JoinPath(target, kTrees[i]);
        if (!Exists(live))
            continue;
        if (std::rename(live.c_str(), AsidePath(work, kTrees[i]).c_str()) != 0) {
            reason = SystemReason("cannot move aside", live, errno);
            undo();
            return false;
        }
        movedAside[i] = true;
    }
    for (std::size_t i = 0; i < kTrees.size(); ++i) {
        const std::string fresh = JoinPath(work, kTrees[i]), live = JoinPath(target, kTrees[i]);
        if (std::rename(fresh.c_str(), live.c_str()) != 0) {
            reason = SystemReason("cannot move into place", fresh, errno);
            undo();
            return false;
        }
        movedIn[i] = true;
    }
    RemoveWorkFolder(work);
    return true;
}

} // namespace oltaric
