// Fixture clips and ffprobe frame times of the player's tests.
#include "PlayerFixtures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace drennettest {

namespace {
std::string DataDir() {
    const char* d = std::getenv("SUITE_TEST_DATA");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "suite-testdata";
    p /= "drennet";
    fs::create_directories(p);
    return p.string();
}

std::string Run(const std::string& cmd) {
    std::string out;
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f)
        return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        out.append(buf.data(), n);
    ::pclose(f);
    return out;
}
} // namespace

std::string Clip(const std::string& name) {
    const std::string path = DataDir() + "/" + name;
    if (fs::exists(path))
        return path;
    std::string args;
    if (name == "clip.mp4")
        args = "-f lavfi -i testsrc2=s=640x360:r=25:d=3 -f lavfi -i sine=f=440:d=3 -c:v libx264 -pix_fmt yuv420p "
               "-c:a aac -shortest";
    else if (name == "long.mp4")
        args = "-f lavfi -i testsrc2=s=160x90:r=25:d=60 -f lavfi -i sine=f=440:d=60 -c:v libx264 -preset ultrafast "
               "-g 25 -pix_fmt yuv420p -c:a aac -shortest";
    else if (name == "silent.mp4")
        args = "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -c:v libx264 -pix_fmt yuv420p";
    else
        throw std::runtime_error("unknown fixture " + name);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + ".mp4";
    const std::string cmd = "ffmpeg -nostdin -v error -y " + args + " '" + tmp + "'";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("fixture failed: " + cmd);
    fs::rename(tmp, path);
    return path;
}

std::vector<double> ProbeFrameTimes(const std::string& path) {
    const std::string out = Run("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of csv=p=0 '" +
                                path + "'");
    std::vector<double> times;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            times.push_back(std::stod(line));
    return times;
}

} // namespace drennettest
