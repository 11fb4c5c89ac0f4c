// One hive of the registry kept in a text file (RegFileFormat.h), shared safely between threads
// and processes.
//
// Threads: every member may be called from any thread; one mutex per store guards the cached tree.
// Processes: readers take no file lock (saves replace the file by rename, so a reader sees the old
// or the new file, never a half-written one). Every change runs under an exclusive flock on
// "<file>.lock": the file is read again, the change applied to the latest contents, and the result
// written to a temporary file, flushed (fsync) and renamed over the file. So two processes writing
// at once both keep their values.
// Damage: a file that cannot be parsed is reported once on stderr, renamed aside to
// "<file>.damaged-<UTC time>" and the hive starts empty; Damage() tells what happened.
#pragma once

#include "core/HResult.h"
#include "registry/KeyNode.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

namespace registry {

class RegistryStore {
public:
    struct DamageReport {
        std::string reason;    // what the parser found wrong
        std::string asidePath; // where the damaged file was moved; empty when it could not be moved
    };

    // rootName: the hive's name in the file's section headers ("HKEY_CURRENT_USER").
    RegistryStore(std::string path, std::string rootName);
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::string& Path() const { return path_; }

    // Runs `read` on the current contents (reloaded when the file changed since the last look).
    void Read(const std::function<void(const KeyNode& root)>& read);
    // Runs `change` on the latest contents under the file lock and saves when it returns
    // ERROR_SUCCESS and reports that it changed something (*changed = true). On any failure nothing
    // is saved and the in-memory contents are dropped, so the store stays as the file has it.
    // ERROR_CANTWRITE when the file cannot be locked or written, ERROR_CANTREAD when it exists but
    // cannot be read (it is left alone).
    LONG Modify(const std::function<LONG(KeyNode& root, bool& changed)>& change);

    // The last damage found in this store's file, if any.
    std::optional<DamageReport> Damage() const;

private:
    struct FileStamp {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    FileStamp Stamp() const;
    // Loads the file into root_ (caller holds mutex_). lockHeld: the flock is already held.
    void Load(bool lockHeld);
    bool Save();    // caller holds mutex_ and the flock
    int LockFile(); // returns the lock descriptor or -1
    void SetAside(const std::string& reason);

    std::string path_;
    std::string rootName_;
    mutable std::mutex mutex_;
    KeyNode root_;
    bool loaded_ = false;
    bool unreadable_ = false;         // the file exists but cannot be read
    bool unreadableReported_ = false; // said so on stderr already
    FileStamp stamp_;
    std::optional<DamageReport> damage_;
};

} // namespace registry
