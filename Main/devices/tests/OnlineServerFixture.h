// Test helper of the online video tests: online_server.py over a private folder DIR/www on a
// free loopback port (its pid in DIR/pid, its port in DIR/port, one JSON line per request in
// DIR/port.requests).
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace onlinetest {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Q(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The server's base address, empty when it did not come up.
inline std::string StartOnlineServer(const std::filesystem::path& dir) {
    const std::filesystem::path port = dir / "port";
    std::system(("python3 " + Q(ONLINE_SERVER_SCRIPT) + " " + Q((dir / "www").string()) + " " + Q(port.string()) +
                 " & echo $! > " + Q((dir / "pid").string()))
                    .c_str());
    for (int i = 0; i < 250 && !std::filesystem::exists(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(port) ? "http://127.0.0.1:" + ReadText(port) : std::string();
}

inline void StopOnlineServer(const std::filesystem::path& dir) {
    const int pid = std::atoi(ReadText(dir / "pid").c_str());
    if (pid > 0)
        ::kill(pid, SIGTERM);
}

} // namespace onlinetest
