// Command-line splitting and the WinExec start.
#include "system/CommandLine.h"

#include "system/Process.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace sys {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsExecutableFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

std::string WithoutExe(const std::string& p) {
    if (p.size() > 4) {
        std::string tail = p.substr(p.size() - 4);
        for (auto& c : tail)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".exe")
            return p.substr(0, p.size() - 4);
    }
    return {};
}

// The file itself, or the same name without ".exe".
std::string Candidate(const std::string& p) {
    if (IsExecutableFile(p))
        return p;
    std::string bare = WithoutExe(p);
    if (!bare.empty() && IsExecutableFile(bare))
        return bare;
    return {};
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i >= line.size())
        return out;

    // The program name: no escapes.
    std::string program;
    if (line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"')
            program += line[i++];
        if (i < line.size())
            ++i;
    } else {
        while (i < line.size() && !IsBlank(line[i]))
            program += line[i++];
    }
    out.push_back(program);

    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t n = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++n;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        out.push_back(arg);
    }
    return out;
}

std::string FindProgram(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return Candidate(name);
    std::string dir = ExecutableDir();
    if (!dir.empty()) {
        if (auto c = Candidate(dir + "/" + name); !c.empty())
            return c;
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (entry.empty() || entry.front() != '/')
            continue; // relative PATH entries would depend on the working folder
        if (auto c = Candidate(std::string(entry) + "/" + name); !c.empty())
            return c;
    }
    return {};
}

} // namespace sys

UINT WinExec(LPCSTR cmdLine, UINT) {
    if (!cmdLine)
        return 0;
    auto argv = sys::SplitCommandLine(cmdLine);
    if (argv.empty() || argv[0].empty())
        return 0;
    std::string program = sys::FindProgram(argv[0]);
    if (program.empty())
        return argv[0].find('/') != std::string::npos ? 3u : 2u;
    pid_t pid = 0;
    HRESULT hr = sys::StartProcess(program, {argv.begin() + 1, argv.end()}, pid);
    if (FAILED(hr))
        return hr == HRESULT_FROM_WIN32(11) ? 11u : 2u;
    sys::DetachProcess(pid);
    return 33;
}
