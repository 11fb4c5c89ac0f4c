// Fixture creation and ffprobe helpers of the engine tests.
#include "Fixtures.h"

#include "FixtureFiles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace codecs::test {

namespace {
std::string DataDir() { return suitetest::FixtureFolder("codecs").string(); }

std::string Run(const std::string& cmd) { return suitetest::CommandOutput(cmd); }

void MakeWithFfmpeg(const std::string& path, const std::string& args) {
    suitetest::MakeFixture(path, "ffmpeg -nostdin -v error -y " + args);
}

void WriteText(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::ofstream(tmp) << text;
    fs::rename(tmp, path);
}

const std::string kVideo = "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 ";
const std::string kAudio = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 ";
} // namespace

std::string Fixture(const std::string& name) {
    std::string path = DataDir() + "/" + name;
    if (fs::exists(path))
        return path;
    if (name == "h264aac.mp4")
        MakeWithFfmpeg(path, kVideo + kAudio +
                                 "-ac 2 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -b:a "
                                 "128k -movflags +faststart");
    else if (name == "small.mp4")
        MakeWithFfmpeg(path, "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 " + kAudio +
                                 "-t 1 -ac 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac");
    else if (name == "mpeg2.mpg")
        MakeWithFfmpeg(path, kVideo + kAudio + "-ac 2 -c:v mpeg2video -b:v 2M -c:a mp2 -f vob");
    else if (name == "mpeg2.ts")
        MakeWithFfmpeg(path, kVideo + kAudio + "-ac 2 -c:v mpeg2video -b:v 2M -c:a mp2 -f mpegts");
    else if (name == "mpeg4.avi")
        MakeWithFfmpeg(path, kVideo + kAudio + "-ac 2 -c:v mpeg4 -c:a mp2");
    else if (name == "surround.mp4")
        MakeWithFfmpeg(path, "-f lavfi -i sine=frequency=300:sample_rate=48000:duration=1 -af "
                             "\"pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0\" -c:a aac");
    else if (name == "truncated.mp4") {
        std::string full = Fixture("h264aac.mp4");
        auto size = fs::file_size(full);
        std::string tmp = path + ".tmp" + std::to_string(::getpid());
        fs::copy_file(full, tmp, fs::copy_options::overwrite_existing);
        fs::resize_file(tmp, size * 6 / 10);
        fs::rename(tmp, path);
    } else if (name == "playlist.m3u8.mp4")
        WriteText(path, "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + Fixture("h264aac.mp4") +
                            "\n#EXT-X-ENDLIST\n");
    else if (name == "concat.mp4")
        WriteText(path, "ffconcat version 1.0\nfile '" + Fixture("h264aac.mp4") + "'\n");
    else
        throw std::runtime_error("unknown fixture " + name);
    return path;
}

std::string OutputPath(const std::string& name) {
    fs::path p = fs::path(DataDir()) / "out";
    fs::create_directories(p);
    p /= std::to_string(::getpid()) + "-" + name;
    fs::remove(p);
    return p.string();
}

std::map<std::string, std::string> Probe(const std::string& path) {
    std::map<std::string, std::string> m;
    std::string out = Run("ffprobe -v error -show_format -show_streams -of flat '" + path + "' 2>/dev/null");
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos)
            end = out.size();
        std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        m[line.substr(0, eq)] = value;
    }
    // "video.x" / "audio.x": the fields of the first video and the first audio stream.
    for (const char* type : {"video", "audio"}) {
        for (int i = 0; i < 8; ++i) {
            std::string prefix = "streams.stream." + std::to_string(i) + ".";
            if (m[prefix + "codec_type"] != type)
                continue;
            std::map<std::string, std::string> add;
            for (const auto& [k, v] : m)
                if (k.rfind(prefix, 0) == 0)
                    add[std::string(type) + "." + k.substr(prefix.size())] = v;
            m.insert(add.begin(), add.end());
            break;
        }
    }
    return m;
}

int CountFrames(const std::string& path) {
    std::string out =
        Run("ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames "
            "-of default=nokey=1:noprint_wrappers=1 '" +
            path + "' 2>/dev/null");
    return std::atoi(out.c_str());
}

} // namespace codecs::test
