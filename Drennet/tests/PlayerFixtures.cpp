// Fixture clips and ffprobe frame times of the player's tests.
#include "PlayerFixtures.h"

#include "FixtureFiles.h"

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
std::string DataDir() { return suitetest::FixtureFolder("drennet").string(); }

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
    suitetest::MakeFixture(path, "ffmpeg -nostdin -v error -y " + args);
    return path;
}

std::vector<double> ProbeFrameTimes(const std::string& path) {
    const std::string out = suitetest::CommandOutput("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of csv=p=0 '" +
                                path + "'");
    std::vector<double> times;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            times.push_back(std::stod(line));
    return times;
}

} // namespace drennettest
