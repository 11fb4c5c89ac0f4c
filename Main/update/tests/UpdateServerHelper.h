// Test helper shared by the update check's tests: the maker's Ed25519 key pair, signatures made
// with openssl (descriptions over their bytes, setups over the build line and their bytes), and
// update_server.py serving a folder on a free loopback port (its pid in DIR/pid, its port in
// DIR/port, one line per request in DIR/port.requests; NAME.redirect files answer 302).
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

// FILE.sig over "BUILD\n" and FILE's bytes, the signed form of a setup offered as BUILD.
inline bool SignSetup(const std::string& dir, const std::string& file, int build) {
    const std::string signedForm = file + ".signed";
    {
        std::ofstream out(signedForm, std::ios::binary);
        out << build << "\n" << ReadFile(file);
    }
    const bool ok = Sh("openssl pkeyutl -sign -rawin -inkey '" + dir + "/key.pem' -in '" + signedForm + "' -out '" +
                       file + ".sig'") == 0;
    std::filesystem::remove(signedForm);
    return ok;
}

// The build the prepared setups are signed for.
constexpr int kSignedBuild = 99;

// A fresh DIR with the key pair, DIR/tmp, and DIR/www/setup.bin (10,000 bytes) signed as
// kSignedBuild.
inline bool PrepareSignedSetup(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/www");
    std::filesystem::create_directories(dir + "/tmp");
    if (!MakeKeyPair(dir))
        return false;
    std::ofstream(dir + "/www/setup.bin", std::ios::binary) << std::string(10000, 's');
    return SignSetup(dir, dir + "/www/setup.bin", kSignedBuild);
}

// A self-signed certificate for 127.0.0.1: DIR/cert.pem and DIR/certkey.pem.
inline bool MakeCertificate(const std::string& dir) {
    return Sh("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
              "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
              dir + "/certkey.pem' -out '" + dir + "/cert.pem' 2>/dev/null") == 0;
}

// Starts the server over ROOT; returns its base address, empty when it did not come up. With
// `tls` it speaks https with DIR/cert.pem (MakeCertificate first), its files named "tls".
inline std::string StartServer(const std::string& script, const std::string& dir, const std::string& root,
                               bool tls = false) {
    const std::string name = tls ? "tls" : "port";
    const std::string portFile = dir + "/" + name;
    const std::string tlsArgs = tls ? " '" + dir + "/cert.pem' '" + dir + "/certkey.pem'" : "";
    if (Sh("python3 '" + script + "' '" + root + "' '" + portFile + "'" + tlsArgs + " & echo $! > '" + dir + "/" +
           (tls ? "tlspid" : "pid") + "'") != 0)
        return {};
    for (int i = 0; i < 200 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!std::filesystem::exists(portFile))
        return {};
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + ReadFile(portFile);
}

inline void StopServer(const std::string& dir) {
    for (const char* file : {"/pid", "/tlspid"}) {
        const int pid = std::atoi(ReadFile(dir + file).c_str());
        if (pid > 0)
            kill(pid, SIGTERM);
    }
}

// ROOT/sarvodan1.xml with one build element for "us", and its signature.
inline bool OfferBuild(const std::string& dir, const std::string& root, int build, const std::string& setupUrl) {
    {
        std::ofstream out(root + "/sarvodan1.xml", std::ios::binary);
        out << "<updates><build language=\"us\" number=\"" << build << "\"><setupurl>" << setupUrl
            << "</setupurl></build></updates>";
    }
    return SignFile(dir, root + "/sarvodan1.xml");
}

} // namespace updatetest
