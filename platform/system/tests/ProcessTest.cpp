// Process start without a shell, sibling programs, waiting with a timeout, command-line splitting.
#include "system/Process.h"
#include "system/CommandLine.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

int RunToEnd(const std::string& path, const std::vector<std::string>& args) {
    pid_t pid = 0;
    EXPECT_EQ(sys::StartProcess(path, args, pid), S_OK) << path;
    int code = -1;
    EXPECT_EQ(sys::WaitProcess(pid, 10s, code), S_OK);
    return code;
}

fs::path Scratch(const char* name) {
    fs::path dir = fs::path(::testing::TempDir()) / "process" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

const std::vector<std::string> kAwkward = {
    "two words",
    "\"quoted\"",
    "'single'",
    "$(touch MARKER)",
    "`touch MARKER`",
    "a;touch MARKER",
    "|",
    "&&",
    "*",
    "",
    "-n",
    "back\\slash",
    "new\nline",
    "tab\there",
    "$HOME",
    "ünïcødé",
};

} // namespace

TEST(Process, ExitCodesOfTrueFalseAndSignals) {
    EXPECT_EQ(RunToEnd("/bin/true", {}), 0);
    EXPECT_EQ(RunToEnd("/bin/false", {}), 1);
    EXPECT_EQ(RunToEnd("/usr/bin/python3", {"-c", "import os; os.kill(os.getpid(), 9)"}), 128 + SIGKILL);
}

TEST(Process, ArgumentsReachTheProgramUnchangedAndNoShellRuns) {
    fs::path dir = Scratch("args");
    fs::current_path(dir);
    // /bin/echo gets every awkward argument; a shell would have created MARKER.
    EXPECT_EQ(RunToEnd("/bin/echo", kAwkward), 0);
    EXPECT_FALSE(fs::exists(dir / "MARKER"));

    // python3 writes back exactly the argv it received, one argument per NUL-terminated record.
    fs::path out = dir / "argv.bin";
    std::vector<std::string> args = {
        "-c",
        "import sys\n"
        "open(sys.argv[1], 'wb').write(b''.join(a.encode('utf-8', 'surrogateescape') + b'\\0' "
        "for a in sys.argv[2:]))",
        out.string()};
    args.insert(args.end(), kAwkward.begin(), kAwkward.end());
    EXPECT_EQ(RunToEnd("/usr/bin/python3", args), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> got;
    std::string s = all.str(), cur;
    for (char c : s) {
        if (c == '\0') {
            got.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    EXPECT_EQ(got, kAwkward);
    EXPECT_FALSE(fs::exists(dir / "MARKER"));
}

TEST(Process, ChildStartsWithDefaultSignals) {
    signal(SIGTERM, SIG_IGN);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
    EXPECT_EQ(RunToEnd("/usr/bin/python3",
                       {"-c", "import signal, sys\n"
                              "sys.exit(1 if signal.getsignal(signal.SIGTERM) == signal.SIG_IGN else\n"
                              "         2 if signal.pthread_sigmask(signal.SIG_BLOCK, []) else 0)"}),
              0);
    pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);
    signal(SIGTERM, SIG_DFL);
}

TEST(Process, StartFailuresAreReported) {
    fs::path dir = Scratch("fail");
    std::ofstream(dir / "plain.txt") << "not a program";
    struct Case {
        std::string path;
        HRESULT hr;
    } cases[] = {
        {"", E_INVALIDARG},
        {"/nonexistent/program", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"true", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)}, // no PATH search
        {(dir / "plain.txt").string(), E_ACCESSDENIED},
        {dir.string(), E_ACCESSDENIED},
    };
    fs::current_path(dir);
    for (const auto& c : cases) {
        pid_t pid = 123;
        EXPECT_EQ(sys::StartProcess(c.path, {}, pid), c.hr) << c.path;
        EXPECT_EQ(pid, 0);
    }
}

TEST(Process, WaitTimesOutThenSeesTheEnd) {
    pid_t pid = 0;
    ASSERT_EQ(sys::StartProcess("/bin/sleep", {"30"}, pid), S_OK);
    int code = 0;
    EXPECT_EQ(sys::WaitProcess(pid, 50ms, code), S_FALSE);
    EXPECT_EQ(sys::WaitProcess(pid, 0ms, code), S_FALSE);
    kill(pid, SIGTERM);
    EXPECT_EQ(sys::WaitProcess(pid, 10s, code), S_OK);
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_EQ(sys::WaitProcess(pid, 0ms, code), E_INVALIDARG); // already reaped
    EXPECT_EQ(sys::WaitProcess(0, 0ms, code), E_INVALIDARG);
}

TEST(Process, SiblingIsFoundBesideTheExecutable) {
    std::string self = fs::path(sys::ExecutablePath()).filename().string();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(fs::path(sys::ExecutableDir()) / self, fs::path(sys::ExecutablePath()));
    pid_t pid = 0;
    ASSERT_EQ(sys::StartSibling(self, {"--gtest_filter=-*"}, pid), S_OK);
    int code = -1;
    EXPECT_EQ(sys::WaitProcess(pid, 30s, code), S_OK);
    EXPECT_EQ(code, 0);

    EXPECT_EQ(sys::StartSibling("no-such-sibling", {}, pid), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    for (const char* bad : {"", "../bin/x", "/bin/true", ".", ".."})
        EXPECT_EQ(sys::StartSibling(bad, {}, pid), E_INVALIDARG) << bad;
}

TEST(CommandLine, SplitsByThePlatformsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> argv;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"Kelvory.exe \"/home/a b/New.xml\"", {"Kelvory.exe", "/home/a b/New.xml"}},
        {"\"/opt/my apps/Fenmarrow.exe\" x  y", {"/opt/my apps/Fenmarrow.exe", "x", "y"}},
        {"Kelvory.exe \"\"", {"Kelvory.exe", ""}},
        {"Sarvodan -sendto=\"Quibbin\" a.mp4", {"Sarvodan", "-sendto=Quibbin", "a.mp4"}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}}, // 2n backslashes: n and a quote that opens
        {"p a\\\"b", {"p", "a\"b"}},         // 2n+1: n and a literal quote
        {"p a\\b\\\\c", {"p", "a\\b\\\\c"}}, // backslashes not before a quote stay
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"p \"unterminated arg", {"p", "unterminated arg"}},
        {"p $(rm -rf x) ;|&", {"p", "$(rm", "-rf", "x)", ";|&"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::SplitCommandLine(c.line), c.argv) << c.line;
}

TEST(CommandLine, WinExecStartsWithoutAShell) {
    fs::path dir = Scratch("winexec");
    fs::current_path(dir);
    // "true.exe" is found on PATH as "true"; the $(...) argument is never run.
    EXPECT_GT(WinExec("true.exe \"$(touch MARKER)\" `touch MARKER`", 5), 31u);
    EXPECT_EQ(WinExec("no-such-program-anywhere \"x\"", 5), 2u);
    EXPECT_EQ(WinExec("/nonexistent/dir/prog", 5), 3u);
    EXPECT_EQ(WinExec("", 5), 0u);
    EXPECT_EQ(WinExec(nullptr, 5), 0u);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(dir / "MARKER"));
}
