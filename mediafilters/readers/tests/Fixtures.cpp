// Fixtures of the reader tests.
#include "Fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace readertest {

namespace fs = std::filesystem;

std::string Run(const std::string& command, int* status) {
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

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

fs::path ScriptDir() { return fs::path(READER_TEST_SCRIPTS); }

fs::path EnsureFixture(const std::string& name, const std::string& script) {
    const char* env = std::getenv("SUITE_TEST_DATA");
    fs::path root = env && *env ? fs::path(env) : fs::temp_directory_path() / "reader-testdata";
    std::error_code ec;
    fs::create_directories(root, ec);
    fs::path target = root / name;
    if (fs::exists(target / ".done"))
        return target;
    // One maker at a time; the others wait and then find the finished folder.
    int lock = ::open((root / (name + ".lock")).c_str(), O_CREAT | O_RDWR, 0644);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    if (!fs::exists(target / ".done")) {
        fs::path work = root / (name + ".tmp." + std::to_string(::getpid()));
        fs::remove_all(work, ec);
        int status = 0;
        Run(Quote((ScriptDir() / script).string()) + " " + Quote(work.string()) + " >/dev/null 2>&1", &status);
        if (status == 0) {
            std::ofstream(work / ".done") << "ok\n";
            fs::remove_all(target, ec);
            fs::rename(work, target, ec);
        } else {
            fs::remove_all(work, ec);
        }
    }
    if (lock >= 0)
        ::close(lock);
    return fs::exists(target / ".done") ? target : fs::path();
}

std::string ReadBytes(const fs::path& file, std::uint64_t offset, std::uint64_t count) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(std::streamoff(offset));
    std::string out;
    if (count == ~0ull) {
        out.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        out.resize(count);
        in.read(out.data(), std::streamsize(count));
        out.resize(std::size_t(in.gcount()));
    }
    return out;
}

} // namespace readertest
