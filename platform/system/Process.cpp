// Process start and wait over posix_spawn, waitpid and pidfd.
//
// Threads: every function may be called from any thread. DetachProcess starts one detached
// thread per child that blocks in waitpid until the child ends.
#include "system/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

extern char** environ;

namespace sys {
namespace {

HRESULT FromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case EACCES:
    case EPERM:
        return E_ACCESSDENIED;
    case ENOMEM:
        return E_OUTOFMEMORY;
    case ENOEXEC:
        return HRESULT_FROM_WIN32(11); // ERROR_BAD_FORMAT
    default:
        return E_FAIL;
    }
}

// A descriptor that becomes readable when the child ends; -1 on kernels without pidfd.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return int(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::string ExecutablePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string ExecutableDir() {
    std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : std::filesystem::path(exe).parent_path().string();
}

HRESULT StartProcess(const std::string& path, const std::vector<std::string>& args, pid_t& pid) {
    return StartProcess(path, args, pid, StdioFiles{});
}

HRESULT StartProcess(const std::string& path, const std::vector<std::string>& args, pid_t& pid,
                     const StdioFiles& files) {
    pid = 0;
    if (path.empty())
        return E_INVALIDARG;
    // posix_spawn reports a failed exec only through the child's exit status on some systems;
    // check first so a missing program is a clear error here.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return FromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return E_ACCESSDENIED;
    if (access(path.c_str(), X_OK) != 0)
        return FromErrno(errno);

    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child starts with no blocked signals and every signal at its default action, whatever
    // the calling thread blocked or the program ignored (an ignored SIGPIPE would be inherited).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!files.in.empty())
        posix_spawn_file_actions_addopen(&actions, 0, files.in.c_str(), O_RDONLY, 0);
    if (!files.out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!files.err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int err = posix_spawn(&child, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0)
        return FromErrno(err);
    pid = child;
    return S_OK;
}

HRESULT StartSibling(const std::string& name, const std::vector<std::string>& args, pid_t& pid) {
    pid = 0;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return E_INVALIDARG;
    std::string dir = ExecutableDir();
    if (dir.empty())
        return E_FAIL;
    return StartProcess(dir + "/" + name, args, pid);
}

HRESULT WaitProcess(pid_t pid, std::chrono::milliseconds timeout, int& exitCode) {
    exitCode = -1;
    if (pid <= 0)
        return E_INVALIDARG;
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        exitCode = ExitCodeOf(status);
        return S_OK;
    }
    if (r < 0)
        return E_INVALIDARG;

    auto deadline = std::chrono::steady_clock::now() + timeout;
    int fd = OpenPidFd(pid);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() < 0)
            left = std::chrono::milliseconds(0);
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            int n = poll(&p, 1, int(std::min<long long>(left.count(), 1 << 30)));
            if (n < 0 && errno == EINTR)
                continue;
        } else {
            // No pidfd (old kernel): poll the child every few milliseconds.
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        }
        r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (fd >= 0)
                close(fd);
            exitCode = ExitCodeOf(status);
            return S_OK;
        }
        if (r < 0) {
            if (fd >= 0)
                close(fd);
            return E_INVALIDARG;
        }
        if (left.count() == 0) {
            if (fd >= 0)
                close(fd);
            return S_FALSE;
        }
    }
}

void DetachProcess(pid_t pid) {
    if (pid <= 0)
        return;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace sys
