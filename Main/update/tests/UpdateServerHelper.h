// Test helper shared by the update check's tests: the maker's Ed25519 key pair, signatures made
// with openssl, and update_server.py serving a folder on a free loopback port (its pid in
// DIR/pid, its port in DIR/port, one line per request in DIR/port.requests).
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace updatetest {

inline int Sh(const std::string& command) { return std::system(command.c_str()); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// DIR/key.pem and DIR/pub.pem.
inline bool MakeKeyPair(const std::string& dir) {
    return Sh("openssl genpkey -algorithm ed25519 -out '" + dir + "/key.pem' 2>/dev/null") == 0 &&
           Sh("openssl pkey -in '" + dir + "/key.pem' -pubout -out '" + dir + "/pub.pem'") == 0;
}

// FILE.sig, signed with DIR/key.pem.
inline bool SignFile(const std::string& dir, const std::string& file) {
    return Sh("openssl pkeyutl -sign -rawin -inkey '" + dir + "/key.pem' -in '" + file + "' -out '" + file + ".sig'") ==
           0;
}

// A fresh DIR with the key pair, DIR/tmp, and DIR/www/setup.bin (10,000 bytes) signed.
inline bool PrepareSignedSetup(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/www");
    std::filesystem::create_directories(dir + "/tmp");
    if (!MakeKeyPair(dir))
        return false;
    std::ofstream(dir + "/www/setup.bin", std::ios::binary) << std::string(10000, 's');
    return SignFile(dir, dir + "/www/setup.bin");
}

// Starts the server over ROOT; returns its base address, empty when it did not come up.
inline std::string StartServer(const std::string& script, const std::string& dir, const std::string& root) {
    const std::string portFile = dir + "/port";
    if (Sh("python3 '" + script + "' '" + root + "' '" + portFile + "' & echo $! > '" + dir + "/pid'") != 0)
        return {};
    for (int i = 0; i < 200 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!std::filesystem::exists(portFile))
        return {};
    return "http://127.0.0.1:" + ReadFile(portFile);
}

inline void StopServer(const std::string& dir) {
    const int pid = std::atoi(ReadFile(dir + "/pid").c_str());
    if (pid > 0)
        kill(pid, SIGTERM);
}

} // namespace updatetest
