// Hidden partial names of transfer outputs, their final rename and the start-up clean-up.
#include "engine/PartialOutput.h"

#include "engine/QuenlixDoc.h"
#include "engine/TargetDevice.h"

#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".partial";
constexpr std::size_t kSuffixLength = 8;

} // namespace

std::string PartialOutputName(const std::string& finalPath) {
    const std::size_t slash = finalPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return finalPath.substr(0, nameStart) + "." + finalPath.substr(nameStart) + kSuffix;
}

bool IsPartialOutputName(const std::string& fileName) {
    return fileName.size() > 1 + kSuffixLength && fileName[0] == '.' &&
           fileName.find('/') == std::string::npos &&
           fileName.compare(fileName.size() - kSuffixLength, kSuffixLength, kSuffix) == 0;
}

int CommitPartialOutput(const std::string& partial, const std::string& finalPath) {
    // An output that takes the place of an earlier file is on the disc before the rename, so a
    // power cut leaves the earlier file or the new one, never neither. A new name is renamed at
    // once and written back by the kernel like any other file (as other media tools do): waiting
    // for the disc there would cost the user the whole write time and protect nothing of theirs.
    struct stat existing {};
    const bool replaces = ::lstat(finalPath.c_str(), &existing) == 0;
    if (replaces) {
        const int fd = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const int synced = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // A file system that cannot sync a file (some network and FUSE mounts) still takes the rename.
        if (synced != 0 && synced != EINVAL && synced != ENOTSUP)
            return synced;
    }
    if (std::rename(partial.c_str(), finalPath.c_str()) != 0)
        return errno;
    if (replaces)
        core::SyncParentFolder(finalPath);
    return 0;
}

int RemoveStalePartialOutputs(const std::vector<std::string>& folders, std::chrono::seconds maxAge) {
    const auto limit = fs::file_time_type::clock::now() - maxAge;
    int removed = 0;
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        if (folder.empty() || !seen.insert(folder).second)
            continue;
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            if (!IsPartialOutputName(entry.path().filename().string()))
                continue;
            std::error_code e;
            // A link or folder of that name is not a transfer's output.
            if (!entry.is_regular_file(e) || entry.is_symlink(e))
                continue;
            const auto changed = entry.last_write_time(e);
            if (!e && changed < limit && fs::remove(entry.path(), e))
                ++removed;
        }
    }
    return removed;
}

int RemoveStalePartialOutputs(const CQuenlixDoc& doc) {
    std::vector<std::string> folders;
    for (const auto& device : doc.GetDevices())
        if (const auto* target = dynamic_cast<const CTargetDevice*>(device.get()))
            for (std::string& folder : target->GetOutputFolders())
                folders.push_back(std::move(folder));
    return RemoveStalePartialOutputs(folders);
}
