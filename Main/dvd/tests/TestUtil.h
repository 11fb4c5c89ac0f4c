// Small helpers of the DVD tests: running a command and capturing its output, temporary folders.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace dvdtest {

// Runs a shell command; its standard output, and its exit status in *status.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = ::pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The folder of the running test program (where every program of the build lands).
inline std::filesystem::path ProgramDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// SUITE_BIN_DIR, else the test program's own folder.
inline std::filesystem::path BinDir() {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return dir && *dir ? std::filesystem::path(dir) : ProgramDir();
}

// SUITE_TEST_DATA, else "testdata" beside the build's bin folder.
inline std::filesystem::path TestDataDir() {
    const char* dir = std::getenv("SUITE_TEST_DATA");
    return dir && *dir ? std::filesystem::path(dir) : ProgramDir().parent_path() / "testdata";
}

// A fresh folder under /tmp, removed with the object.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/dvdtestXXXXXX";
        if (::mkdtemp(tmpl))
            path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace dvdtest
