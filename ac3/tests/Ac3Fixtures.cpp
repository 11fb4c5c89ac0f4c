// Fixture files and helpers of the AC-3 tests.
#include "Ac3Fixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace ac3test {

int RunCommand(const std::string& command, std::string* output) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        if (output)
            output->append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

std::string Fixture(const std::string& name, const std::string& command) {
    const char* dir = std::getenv("SUITE_TEST_DATA");
    std::filesystem::path base = dir ? dir : "/tmp";
    std::filesystem::create_directories(base);
    std::string path = (base / name).string();
    if (std::filesystem::exists(path))
        return path;
    std::string tmp = path + ".tmp." + std::to_string(::getpid());
    std::string cmd = "OUT='" + tmp + "'; " + command + " >/dev/null 2>&1";
    if (RunCommand(cmd) == 0)
        std::filesystem::rename(tmp, path);
    else
        std::filesystem::remove(tmp);
    return path;
}

std::string Ac3File(const Ac3Fixture& f) {
    std::string name = "tone_" + std::to_string(f.sampleRate) + "_" + std::to_string(f.channels) + "ch_" +
                       std::to_string(f.bitRate) + "k.ac3";
    std::string exprs;
    const char* tones[] = {"440", "660", "550", "110", "880", "330"};
    for (int c = 0; c < f.channels; ++c)
        exprs += std::string(c ? "|" : "") + "0.3*sin(2*PI*" + tones[c] + "*t)";
    std::string layout = f.channels == 6 ? "5.1" : "stereo";
    return Fixture(name, "ffmpeg -nostdin -y -f lavfi -i \"aevalsrc=" + exprs +
                             ":s=" + std::to_string(f.sampleRate) + ":c=" + layout + ":d=2\" -c:a ac3 -b:a " +
                             std::to_string(f.bitRate) + "k -f ac3 \"$OUT\"");
}

std::vector<short> FfmpegStereoDecode(const std::string& path) {
    std::string raw = path + ".s16." + std::to_string(::getpid());
    RunCommand("ffmpeg -nostdin -y -downmix stereo -i '" + path + "' -ac 2 -f s16le '" + raw +
               "' >/dev/null 2>&1");
    auto bytes = ReadFile(raw);
    std::filesystem::remove(raw);
    std::vector<short> s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = short(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

double SnrDb(const std::vector<short>& reference, const std::vector<short>& test) {
    std::size_t n = std::min(reference.size(), test.size());
    double sig = 0, err = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double r = reference[i], d = double(test[i]) - r;
        sig += r * r;
        err += d * d;
    }
    if (err == 0)
        return 200;
    return 10 * std::log10(sig / err);
}

} // namespace ac3test
