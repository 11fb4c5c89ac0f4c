// Files replaced whole or not at all: the new contents go to a temporary file beside the target
// ("<path>.tmp.<pid>"), which is synced, renamed over the target and followed by a sync of the
// folder, so a crash at any moment leaves either the earlier file or the new one. Temporary files
// of the same target that a process no longer running left behind are removed on the next write.
#pragma once

#include <string>
#include <string_view>

namespace core {

// False when the file cannot be written; `error` then holds the system's reason and the earlier
// file is as it was.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

// The temporary name WriteFileAtomically uses in this process.
std::string AtomicTemporaryName(const std::string& path);

// Removes "<path>.tmp.<pid>" and "<path>.tmp-<pid>" files whose process no longer runs.
void RemoveStaleTemporaries(const std::string& path);

// fsync of the folder that holds `path` (after a rename into it).
void SyncParentFolder(const std::string& path);

} // namespace core
