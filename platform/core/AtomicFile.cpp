// Write aside, sync, rename, sync the folder; stale temporaries of dead processes removed.
#include "core/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

bool ProcessRuns(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

} // namespace

std::string AtomicTemporaryName(const std::string& path) { return path + ".tmp." + std::to_string(::getpid()); }

void SyncParentFolder(const std::string& path) {
    const int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = ParentOf(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        const std::string prefix = name + ".tmp";
        if (entry.size() <= prefix.size() + 1 || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        const char sep = entry[prefix.size()];
        if (sep != '.' && sep != '-')
            continue;
        const std::string digits = entry.substr(prefix.size() + 1);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::stol(digits);
        if (pid == long(::getpid()) || ProcessRuns(pid))
            continue;
        ::unlink((folder + "/" + entry).c_str());
    }
    ::closedir(d);
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    RemoveStaleTemporaries(path);
    const std::string temp = AtomicTemporaryName(path);
    auto fail = [&](int code) {
        if (error)
            *error = std::strerror(code);
        ::unlink(temp.c_str());
        return false;
    };
    // The new file keeps the mode of the one it replaces (a new one gets 0644 under the umask).
    mode_t mode = 0644;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = std::strerror(code);
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok)
        return fail(code);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno);
    SyncParentFolder(path);
    return true;
}

} // namespace core
