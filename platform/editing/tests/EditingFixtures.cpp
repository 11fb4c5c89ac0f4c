// Fixture creation of the editing tests (ffmpeg lavfi colours and tones), written aside and renamed.
#include "EditingFixtures.h"

#include "FixtureFiles.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace editing::test {
namespace {
fs::path DataDir() { return suitetest::FixtureFolder("editing"); }

void Make(const fs::path& path, const std::string& command) { suitetest::MakeFixture(path, command); }

const std::string kColours =
    "ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=320x240:r=25:d=1 -f lavfi -i "
    "color=c=lime:s=320x240:r=25:d=1 -f lavfi -i color=c=blue:s=320x240:r=25:d=1 "
    "-filter_complex concat=n=3:v=1:a=0 -c:v libx264 -preset ultrafast -pix_fmt yuv420p ";
} // namespace

std::string Fixture(const std::string& name) {
    fs::path path = DataDir() / name;
    if (fs::exists(path))
        return path.string();
    if (name == "rgb.mp4")
        Make(path, kColours + "-g 25 -keyint_min 25 -sc_threshold 0");
    else if (name == "rgb-onegop.mp4")
        Make(path, kColours + "-g 250 -keyint_min 250 -sc_threshold 0");
    else if (name == "bars.wmv")
        Make(path, "ffmpeg -nostdin -v error -y -f lavfi -i smptebars=s=320x240:r=25:d=3 -c:v wmv2 -g 25 -f asf");
    else if (name == "tone.wav")
        // A quarter of the rate, so the samples reach exactly +0.5 and -0.5.
        Make(path, "ffmpeg -nostdin -v error -y -f lavfi -i 'aevalsrc=0.5*sin(2*PI*11025*t)|0:s=44100:d=2' "
                   "-c:a pcm_f32le");
    else
        throw std::runtime_error("unknown fixture " + name);
    return path.string();
}

std::string ScratchPath(const std::string& name) {
    fs::path p = DataDir() / ("scratch-" + std::to_string(::getpid()));
    fs::create_directories(p);
    p /= name;
    fs::remove(p);
    return p.string();
}

} // namespace editing::test
