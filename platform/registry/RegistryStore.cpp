// One hive of the registry in a text file, with atomic saves and a file lock around changes.
#include "registry/RegistryStore.h"

#include "core/AtomicFile.h"
#include "registry/RegFileFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {
namespace {

void MakeParentFolder(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
}

bool ReadAll(int fd, std::string& text) {
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        text.append(buf, std::size_t(n));
    }
}

} // namespace

RegistryStore::RegistryStore(std::string path, std::string rootName)
    : path_(std::move(path)), rootName_(std::move(rootName)) {}

RegistryStore::FileStamp RegistryStore::Stamp() const {
    struct stat st {};
    FileStamp s;
    if (::stat(path_.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

void RegistryStore::Read(const std::function<void(const KeyNode& root)>& read) {
    std::lock_guard lock(mutex_);
    Load(false);
    read(root_);
}

LONG RegistryStore::Modify(const std::function<LONG(KeyNode& root, bool& changed)>& change) {
    std::lock_guard lock(mutex_);
    int fd = LockFile();
    if (fd < 0)
        return ERROR_CANTWRITE;
    loaded_ = false; // always apply the change on what the file holds now
    Load(true);
    if (unreadable_) {
        ::close(fd);
        return ERROR_CANTREAD;
    }
    bool changed = false;
    LONG result = change(root_, changed);
    if (result == ERROR_SUCCESS && changed) {
        if (!Save()) {
            result = ERROR_CANTWRITE;
            loaded_ = false;
        }
    } else if (result != ERROR_SUCCESS) {
        loaded_ = false;
    }
    ::close(fd); // releases the flock
    return result;
}

std::optional<RegistryStore::DamageReport> RegistryStore::Damage() const {
    std::lock_guard lock(mutex_);
    return damage_;
}

int RegistryStore::LockFile() {
    MakeParentFolder(path_);
    std::string lockPath = path_ + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "registry: cannot open the lock file %s: %s\n", lockPath.c_str(),
                     std::strerror(errno));
        return -1;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

void RegistryStore::Load(bool lockHeld) {
    FileStamp before = Stamp();
    if (loaded_ && before == stamp_)
        return;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    bool ok = fd >= 0 && ReadAll(fd, text);
    if (!ok) {
        // A missing file is an empty hive. A file that exists but cannot be read is not: changes
        // are refused (Modify) so that it is never replaced by what little this process knows.
        int err = errno;
        if (fd >= 0)
            ::close(fd);
        unreadable_ = err != ENOENT;
        if (unreadable_ && !unreadableReported_) {
            unreadableReported_ = true;
            std::fprintf(stderr, "registry: cannot read %s: %s\n", path_.c_str(), std::strerror(err));
        }
        root_.Clear();
        stamp_ = FileStamp{};
        loaded_ = !unreadable_;
        return;
    }
    unreadable_ = false;
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    FileStamp stamp;
    stamp.exists = true;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;

    KeyNode fresh;
    std::string problem = RegFileFormat::Parse(text, rootName_, fresh);
    if (problem.empty()) {
        root_ = std::move(fresh);
        stamp_ = stamp;
        loaded_ = true;
        return;
    }
    if (!lockHeld) {
        // Look again under the lock: a writer may have replaced the file meanwhile, and only one
        // process must move a damaged file aside.
        int lockFd = LockFile();
        loaded_ = false;
        if (lockFd >= 0) {
            Load(true);
            ::close(lockFd);
        } else {
            root_.Clear();
            loaded_ = true;
        }
        return;
    }
    SetAside(problem);
    root_.Clear();
    stamp_ = Stamp();
    loaded_ = true;
}

void RegistryStore::SetAside(const std::string& reason) {
    char when[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%SZ", &tm);
    std::string aside = path_ + ".damaged-" + when;
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = path_ + ".damaged-" + when + "-" + std::to_string(n);
    DamageReport report{reason, {}};
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        report.asidePath = aside;
        std::fprintf(stderr, "registry: %s is damaged (%s); kept as %s, starting with an empty store\n",
                     path_.c_str(), reason.c_str(), aside.c_str());
    } else {
        std::fprintf(stderr, "registry: %s is damaged (%s) and could not be moved aside: %s\n", path_.c_str(),
                     reason.c_str(), std::strerror(errno));
    }
    damage_ = report;
}

bool RegistryStore::Save() {
    MakeParentFolder(path_);
    std::string text = RegFileFormat::Serialize(root_, rootName_);
    std::string error;
    if (!core::WriteFileAtomically(path_, text, &error)) {
        std::fprintf(stderr, "registry: cannot save %s: %s\n", path_.c_str(), error.c_str());
        return false;
    }
    stamp_ = Stamp();
    return true;
}

} // namespace registry
