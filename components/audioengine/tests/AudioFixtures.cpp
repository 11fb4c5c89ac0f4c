// Fixture creation of the audio tests (ffmpeg lavfi sines), and ffmpeg's own decode for comparing.
#include "TestServers.h"
#include "AudioFixtures.h"

#include "FixtureFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace audioengine::test {
namespace {

fs::path DataDir() { return suitetest::FixtureFolder("audioengine"); }

void Make(const fs::path& path, const std::string& command) { suitetest::MakeFixture(path, command); }

const std::string kFfmpeg = "ffmpeg -nostdin -v error -y ";

} // namespace

std::string Fixture(const std::string& name) {
    fs::path path = DataDir() / name;
    if (fs::exists(path))
        return path.string();
    const std::string mono = kFfmpeg + "-f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=1.5' ";
    if (name == "tone.flac")
        Make(path, mono + "-c:a flac -sample_fmt s16");
    else if (name == "tone.wav")
        Make(path, mono + "-c:a pcm_s16le");
    else if (name == "stereo.mp3")
        Make(path, kFfmpeg + "-f lavfi -i 'aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=44100:d=2' "
                             "-c:a libmp3lame -b:a 128k");
    else if (name == "three.wav")
        Make(path, kFfmpeg + "-f lavfi -i 'aevalsrc=0.1|0.2|0.3:s=48000:d=0.5' -c:a pcm_s16le");
    else if (name == "text.mp3") {
        fs::path tmp = path;
        tmp += ".tmp" + std::to_string(::getpid());
        std::ofstream(tmp) << "Esto no es un archivo de sonido, sino un texto con nombre de MP3.\n";
        fs::rename(tmp, path);
    } else
        throw std::runtime_error("unknown fixture " + name);
    return path.string();
}

std::string ScratchFolder(const std::string& name) {
    fs::path p = DataDir() / ("scratch-" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

std::vector<float> FfmpegFloats(const std::string& path) {
    std::vector<float> out;
    const std::string cmd = kFfmpeg + "-i '" + path + "' -f f32le - 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return out;
    float buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, sizeof(float), 4096, pipe)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    ::pclose(pipe);
    return out;
}

bool RegisterAudioEngine() {
    static const bool once = suitetest::RegisterServers({"libSuiteAudioEngine.so"});
    return once;
}

} // namespace audioengine::test
