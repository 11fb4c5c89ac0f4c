// Shared helpers of the video DVD source's tests.
#include "DvdSourceFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace dvdsource_test {

std::string Run(const std::string& command, int* status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int rc = ::pclose(p);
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

static std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

fs::path DataDir() {
    const char* data = std::getenv("SUITE_TEST_DATA");
    return fs::path(data ? data : ::testing::TempDir());
}

} // namespace

std::string Bin(const char* name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return (fs::path(dir ? dir : ".") / name).string();
}

// The filter library (VOB reader, AC-3 decoder) is an in-process server found through this test
// process's registry store, which transfer-run shares.
void RegisterFilterLibrary() {
    static const int status = std::system((Quote(Bin("regsvr")) + " -s " + Quote(Bin("libWexbridge.so"))).c_str());
    ASSERT_EQ(status, 0);
}

namespace {

// A disc made by a script, once per run and while the script is unchanged; parallel test
// processes take a file lock while one of them builds it.
fs::path BuiltDisc(const char* script, const std::string& name) {
    const fs::path base = DataDir();
    fs::create_directories(base);
    const fs::path out = base / name;
    const std::string stamp = std::to_string(std::hash<std::string>{}(ReadText(script)));
    const int lock = ::open((base / (name + ".lock")).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ::flock(lock, LOCK_EX);
    if (ReadText(out / "stamp") != stamp) {
        const fs::path tmp = base / (name + ".tmp");
        fs::remove_all(tmp);
        fs::remove_all(out);
        int status = 0;
        Run("bash " + Quote(script) + " " + Quote(tmp.string()) + " >/dev/null 2>&1", &status);
        if (status == 0) {
            std::ofstream(tmp / "stamp") << stamp;
            fs::rename(tmp, out);
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return out;
}

} // namespace

const fs::path& SourceDisc() {
    static const fs::path dir = BuiltDisc(DVD_SOURCE_FIXTURE_SCRIPT, "dvd-source-disc");
    return dir;
}

// The navigation reader's test disc: its second title set has no subpicture streams.
const fs::path& ReaderDisc() {
    static const fs::path dir = BuiltDisc(DVD_TEST_SCRIPT, "dvd-source-reader-disc");
    return dir;
}

} // namespace dvdsource_test
