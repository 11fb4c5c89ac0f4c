// Starting programs and waiting for them. A program is started by path with an argument list
// (posix_spawn, never through a shell, so no argument is ever interpreted); a sibling program is
// one found beside the running executable.
#pragma once

#include "core/HResult.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace sys {

// Path of the running executable (/proc/self/exe), or empty when it cannot be read.
std::string ExecutablePath();
// Its folder.
std::string ExecutableDir();

// Starts `path` (no search of PATH) with `args` as argv[1...]; argv[0] is `path`. On success the
// child's pid is stored in `pid`. Fails with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a
// missing program, E_ACCESSDENIED when it is not executable, E_INVALIDARG for an empty path.
// The caller either waits for the child (WaitProcess) or hands it to DetachProcess.
HRESULT StartProcess(const std::string& path, const std::vector<std::string>& args, pid_t& pid);

// Where a child's standard streams go: a file path each (stdin opened for reading, stdout and
// stderr created or truncated); an empty path keeps the caller's stream.
struct StdioFiles {
    std::string in;
    std::string out;
    std::string err;
};
// StartProcess with the child's standard streams redirected to files. Fails like StartProcess, or
// with the open error of a redirection file (reported through the child's exit code 127).
HRESULT StartProcess(const std::string& path, const std::vector<std::string>& args, pid_t& pid,
                     const StdioFiles& files);

// The same for a program name (no folder) looked up beside the running executable.
HRESULT StartSibling(const std::string& name, const std::vector<std::string>& args, pid_t& pid);

// Waits up to `timeout` for the child to end. S_OK with its exit code (128 + signal number when a
// signal ended it), S_FALSE when it is still running, E_INVALIDARG when `pid` is not our child.
HRESULT WaitProcess(pid_t pid, std::chrono::milliseconds timeout, int& exitCode);

// Lets the child run on its own; it is reaped when it ends so it leaves no zombie.
void DetachProcess(pid_t pid);

} // namespace sys
