// Outside tools of the disc engines.
#include "ToolProcess.h"

#include "EngineText.h"

#include "system/Process.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace discengines {
namespace {

std::string ReadLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LastLine(const std::string& log) {
    std::size_t end = log.find_last_not_of("\r\n");
    if (end == std::string::npos)
        return {};
    std::size_t begin = log.find_last_of("\r\n", end);
    return log.substr(begin == std::string::npos ? 0 : begin + 1, end + 1 - (begin == std::string::npos ? 0 : begin + 1));
}

} // namespace

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

float LastPercentDone(const std::string& log) {
    const std::size_t mark = log.rfind("% done");
    if (mark == std::string::npos)
        return -1;
    std::size_t begin = mark;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(log[begin - 1])) || log[begin - 1] == '.'))
        --begin;
    if (begin == mark)
        return -1;
    const float percent = std::strtof(log.substr(begin, mark - begin).c_str(), nullptr);
    return percent < 0 ? 0 : percent > 100 ? 1 : percent / 100;
}

JobOutcome RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                   JobControl& job, const std::function<void(float)>& onProgress, const sys::StdioFiles& files,
                   const LogProgress& parse) {
    const std::string name = program.substr(program.find_last_of('/') + 1);
    pid_t pid = 0;
    if (FAILED(sys::StartProcess(program, args, pid, files)))
        return JobOutcome::Fail(text::ToolFailed(name, "no se puede iniciar"));
    int exitCode = 0;
    bool cancelled = false;
    for (;;) {
        const HRESULT hr = sys::WaitProcess(pid, std::chrono::milliseconds(100), exitCode);
        if (hr != S_FALSE)
            break;
        if (const float done = parse(ReadLog(logPath)); done >= 0)
            onProgress(done);
        if (job.Cancelled() && !cancelled) {
            cancelled = true;
            ::kill(pid, SIGTERM);
            if (sys::WaitProcess(pid, std::chrono::seconds(3), exitCode) == S_FALSE) {
                ::kill(pid, SIGKILL);
                sys::WaitProcess(pid, std::chrono::seconds(10), exitCode);
            }
            break;
        }
    }
    if (cancelled)
        return JobOutcome::Fail(text::Cancelled());
    if (exitCode != 0) {
        std::string reason = LastLine(ReadLog(logPath));
        if (reason.empty())
            reason = "código de salida " + std::to_string(exitCode);
        return JobOutcome::Fail(text::ToolFailed(name, reason));
    }
    onProgress(1);
    return JobOutcome::Ok();
}

} // namespace discengines
