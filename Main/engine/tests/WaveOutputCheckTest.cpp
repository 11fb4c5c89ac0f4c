// The WAV finish check on files made by sox and by ffmpeg, whole and damaged in the ways a killed
// or failing writer leaves them.
#include "engine/WaveOutputCheck.h"

#include "FixtureFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Made(const std::string& name, const std::string& command) {
    const fs::path path = suitetest::FixtureFolder("engine-wave") / name;
    if (!fs::exists(path))
        suitetest::MakeFixture(path, command);
    return path;
}

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A private copy of `bytes` changed by `change`.
fs::path Changed(const fs::path& from, const std::string& name, void (*change)(std::vector<char>&)) {
    std::vector<char> bytes = Bytes(from);
    change(bytes);
    const fs::path path = fs::path(testing::TempDir()) / ("wavecheck-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// sox makes half a second of a tone with these options (the file name goes after them).
fs::path Tone(const std::string& name, const std::string& options) {
    return Made(name, "sh -c 'sox -n " + options + " -t wav \"$0\" synth 0.5 sine 440'");
}

void SetLe32(std::vector<char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

TEST(WaveOutputCheck, WholeFilesOfEveryPlainKindPass) {
    struct Case {
        const char* name;
        const char* options;
    };
    for (const Case& c : {
             Case{"cd.wav", "-r 44100 -c 2 -b 16"},
             Case{"mono8.wav", "-r 8000 -c 1 -b 8"},
             Case{"float.wav", "-r 48000 -c 2 -e floating-point -b 32"},
         }) {
        SCOPED_TRACE(c.name);
        const fs::path path = Tone(c.name, c.options);
        EXPECT_EQ(CheckWaveOutput(path.string()), WaveOutputState::Whole);
    }
    // ffmpeg writes a LIST chunk before the data.
    const fs::path listed = Made("listed.wav", "ffmpeg -v error -f lavfi -i sine=d=0.5 -ac 2 -f wav -y");
    EXPECT_EQ(CheckWaveOutput(listed.string()), WaveOutputState::Whole);
}

TEST(WaveOutputCheck, DamagedAndUnfinishedFilesFail) {
    const fs::path whole = Tone("cd.wav", "-r 44100 -c 2 -b 16");
    struct Case {
        const char* name;
        void (*change)(std::vector<char>&);
    };
    for (const Case& c : {
             Case{"cut", [](std::vector<char>& b) { b.resize(b.size() - 1000); }},
             Case{"longer", [](std::vector<char>& b) { b.insert(b.end(), 4, '\0'); }},
             Case{"data size", [](std::vector<char>& b) { SetLe32(b, 40, 1000); }},
             Case{"half a frame", [](std::vector<char>& b) {
                 b.resize(b.size() - 2);
                 SetLe32(b, 4, std::uint32_t(b.size() - 8));
                 SetLe32(b, 40, std::uint32_t(b.size() - 44));
             }},
             Case{"no fmt", [](std::vector<char>& b) { b[12] = 'x'; }},
             Case{"channels 0", [](std::vector<char>& b) { b[22] = 0; }},
         }) {
        SCOPED_TRACE(c.name);
        const fs::path path = Changed(whole, c.name, c.change);
        EXPECT_EQ(CheckWaveOutput(path.string()), WaveOutputState::Damaged);
        fs::remove(path);
    }
}

TEST(WaveOutputCheck, OtherFilesAreLeftToADecoder) {
    const fs::path whole = Tone("cd.wav", "-r 44100 -c 2 -b 16");
    const fs::path mp3 = Made("tone.mp3", "ffmpeg -v error -f lavfi -i sine=d=0.5 -f mp3 -y");
    EXPECT_EQ(CheckWaveOutput(mp3.string()), WaveOutputState::NotPlainWave);
    // A header never written (the writer was killed) is not RIFF at all.
    const fs::path zeroed = Changed(whole, "zeroed", [](std::vector<char>& b) { std::fill_n(b.begin(), 44, '\0'); });
    EXPECT_EQ(CheckWaveOutput(zeroed.string()), WaveOutputState::NotPlainWave);
    fs::remove(zeroed);
    const fs::path compressed = Changed(whole, "adpcm", [](std::vector<char>& b) { b[20] = 2; });
    EXPECT_EQ(CheckWaveOutput(compressed.string()), WaveOutputState::NotPlainWave);
    fs::remove(compressed);
    EXPECT_EQ(CheckWaveOutput((fs::path(testing::TempDir()) / "wavecheck-missing.wav").string()),
              WaveOutputState::NotPlainWave);
}

} // namespace
