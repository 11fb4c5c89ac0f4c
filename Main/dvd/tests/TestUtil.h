// Small helpers of the DVD tests: running a command and capturing its output, test discs built
// once per run by a script, temporary folders.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>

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

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The folder `name` of the test data that the script fills (bash SCRIPT FOLDER [ARGS]), built on
// first use in this run and reused while the script and its arguments are unchanged; its "stamp"
// file exists once the script succeeded. Test processes run in parallel, so building takes a file
// lock.
inline std::filesystem::path BuiltOnce(const std::string& script, const std::string& name,
                                       const std::string& args = {}) {
    namespace fs = std::filesystem;
    const fs::path base = TestDataDir();
    fs::create_directories(base);
    const fs::path out = base / name;
    const std::string stamp = std::to_string(std::hash<std::string>{}(ReadText(script) + args));
    const int lock = ::open((base / (name + ".lock")).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ::flock(lock, LOCK_EX);
    if (ReadText(out / "stamp") != stamp) {
        const fs::path tmp = base / (name + ".tmp");
        fs::remove_all(tmp);
        fs::remove_all(out);
        int status = 0;
        RunCommand("bash " + Quote(script) + " " + Quote(tmp.string()) + " " + args + " >/dev/null 2>&1", &status);
        if (status == 0) {
            std::ofstream(tmp / "stamp") << stamp;
            fs::rename(tmp, out);
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return out;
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
