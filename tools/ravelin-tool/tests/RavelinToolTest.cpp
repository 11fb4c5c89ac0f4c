// ravelin-tool as a user runs it: the classes through the registry, the detector against ffprobe,
// film strips and waveforms read back by ffmpeg, and the timeline script.
#include "TestServers.h"
#include "EditingFixtures.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result Shell(const std::string& command) {
    Result r;
    FILE* f = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!f)
        return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        r.out.append(buf.data(), n);
    int st = ::pclose(f);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Bin() {
    return std::getenv("SUITE_BIN_DIR");
}
std::string Tool() {
    return Bin() + "/ravelin-tool";
}
std::string Q(const std::string& s) {
    return "'" + s + "'";
}

class ToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Wexbridge: the track filters, effect wrappers and the wave writer of the exports.
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so", "libSuiteEffects.so", "libWexbridge.so"}));
    }
};

// The PNG's pixels as read by ffmpeg (RGB, 3 bytes each).
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

Pixels ReadPng(const std::string& path, int width, int height) {
    Pixels px;
    px.width = width;
    px.height = height;
    Result r = Shell("ffmpeg -nostdin -v error -i " + Q(path) + " -f rawvideo -pix_fmt rgb24 -");
    px.rgb.assign(r.out.begin(), r.out.end());
    EXPECT_EQ(px.rgb.size(), std::size_t(width) * std::size_t(height) * 3) << path;
    px.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    return px;
}

std::string ProbeSize(const std::string& path) {
    return Shell("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x " +
                 Q(path))
        .out;
}

TEST_F(ToolTest, ClassesThroughTheRegistry) {
    Result r = Shell(Tool() + " classes");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Ravelin.TimelineTrack.1 {FA32DDD5-5C9D-4C6F-BA49-C56B2C65C26D} ok\n"
                     "Ravelin.Timeline.1 {E3BD650E-EA2D-4CC9-8117-6CDA9B98F487} ok\n"
                     "Ravelin.AudioSource.1 {E2C3C39C-72DC-47C3-947F-3A3EEE485432} ok\n"
                     "Ravelin.DESMapper.1 {5F4DD981-823F-4805-9271-8DDA29F02360} ok\n"
                     "Ravelin.DESVideoSource.1 {2A9C16FA-0D10-4C45-A8FF-7CC84BF88A62} ok\n");
    ASSERT_EQ(std::system((Bin() + "/regsvr -u -s " + Bin() + "/libRavelin.so").c_str()), 0);
    Result gone = Shell(Tool() + " classes");
    EXPECT_NE(gone.status, 0);
    EXPECT_EQ(gone.out.find(" ok"), std::string::npos) << gone.out;
    ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    EXPECT_EQ(Shell(Tool() + " classes").status, 0);
}

TEST_F(ToolTest, DetectAgreesWithFfprobe) {
    for (std::string path : {codecs::test::Fixture("h264aac.mp4"), editing::test::Fixture("tone.wav"),
                             codecs::test::Fixture("mpeg2.ts")}) {
        Result r = Shell(Tool() + " detect " + Q(path));
        ASSERT_EQ(r.status, 0) << path;
        auto probe = codecs::test::Probe(path);
        int streams = 0;
        while (!probe["streams.stream." + std::to_string(streams) + ".codec_type"].empty())
            ++streams;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "streams " + std::to_string(streams)) << path;
        for (int i = 0; i < streams; ++i) {
            ASSERT_TRUE(std::getline(lines, line)) << path;
            std::string key = "streams.stream." + std::to_string(i) + ".";
            std::string type = probe[key + "codec_type"];
            std::string expect = "stream " + std::to_string(i) + " ";
            if (type == "video")
                expect += "video " + probe[key + "width"] + "x" + probe[key + "height"];
            else if (type == "audio")
                expect += "audio " + probe[key + "sample_rate"] + " " + probe[key + "channels"];
            else
                expect += "other";
            EXPECT_EQ(line.substr(0, expect.size()), expect) << path;
            double length = std::stod(line.substr(line.find("length=") + 7));
            std::string d = probe[key + "duration"];
            double probed = std::stod(d.empty() || d == "N/A" ? probe["format.duration"] : d);
            EXPECT_NEAR(length, probed, 0.04) << path << " stream " << i; // one frame at 25 fps
        }
    }
    EXPECT_NE(Shell(Tool() + " detect /no/such/file.mp4").status, 0);
}

TEST_F(ToolTest, FilmStripOfColourSeconds) {
    const std::string in = editing::test::Fixture("rgb.mp4");
    for (bool selected : {false, true}) {
        std::string out = editing::test::ScratchPath(selected ? "strip-sel.png" : "strip.png");
        Result r = Shell(Tool() + " strip " + Q(in) + " " + Q(out) + " --from 0.2 --to 2.8 --size 400x64" +
                         (selected ? " --selected" : ""));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(ProbeSize(out), "400x64\n");
        Pixels px = ReadPng(out, 400, 64);
        const std::array<int, 3> bg =
            selected ? std::array<int, 3>{220, 200, 160} : std::array<int, 3>{244, 240, 228};
        struct Frame {
            int x;
            std::array<int, 3> colour;
        };
        for (Frame f : {Frame{4, {255, 0, 0}}, Frame{171, {0, 255, 0}}, Frame{338, {0, 0, 255}}}) {
            for (auto [dx, dy] : {std::pair{0, 0}, std::pair{57, 43}, std::pair{29, 20}})
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(px.At(f.x + dx, 10 + dy)[c], f.colour[c], 12)
                        << f.x << "+" << dx << "," << dy;
            EXPECT_EQ(px.At(f.x - 1, 30), bg);
            EXPECT_EQ(px.At(f.x + 58, 30), bg);
        }
        for (int y : {0, 31, 63}) {
            EXPECT_EQ(px.At(0, y), (std::array<int, 3>{0, 0, 0}));
            EXPECT_EQ(px.At(399, y), (std::array<int, 3>{0, 0, 0}));
        }
        EXPECT_EQ(px.At(100, 3), px.At(108, 3)); // the bands' 8-pixel tile
        EXPECT_EQ(px.At(100, 3), px.At(100, 59));
    }
    // Without a video stream: a clear failure and no picture.
    std::string none = editing::test::ScratchPath("none.png");
    Result r = Shell(Tool() + " strip " + Q(editing::test::Fixture("tone.wav")) + " " + Q(none) +
                     " --from 0 --to 1 --size 400x64");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(none));
    for (const auto& e : fs::directory_iterator(fs::path(none).parent_path()))
        EXPECT_EQ(e.path().filename().string().find("none.png.tmp"), std::string::npos);
}

TEST_F(ToolTest, FilmFramesMatchFfmpegFrames) {
    const std::string in = codecs::test::Fixture("h264aac.mp4");
    std::string out = editing::test::ScratchPath("testsrc.png");
    ASSERT_EQ(Shell(Tool() + " strip " + Q(in) + " " + Q(out) + " --from 0.3 --to 1.7 --size 400x64").status,
              0);
    Pixels strip = ReadPng(out, 400, 64);
    struct Frame {
        double t;
        int x;
    };
    for (Frame f : {Frame{0.3, 4}, Frame{1.7, 338}, Frame{1.0, 171}}) {
        Result ref = Shell("ffmpeg -nostdin -v error -ss " + std::to_string(f.t) + " -i " + Q(in) +
                           " -frames:v 1 -s 58x44 -f rawvideo -pix_fmt rgb24 -");
        ASSERT_EQ(ref.out.size(), 58u * 44u * 3u);
        double diff = 0;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 58; ++x)
                for (int c = 0; c < 3; ++c)
                    diff +=
                        std::abs(int(static_cast<unsigned char>(ref.out[(std::size_t(y) * 58 + x) * 3 + c])) -
                                 strip.At(f.x + x, 10 + y)[c]);
        EXPECT_LT(diff / (58.0 * 44.0 * 3.0), 3.0) << "frame at " << f.t;
    }
}

TEST_F(ToolTest, WaveformOfASineAndSilence) {
    std::string out = editing::test::ScratchPath("wave.png");
    ASSERT_EQ(Shell(Tool() + " waveform " + Q(editing::test::Fixture("tone.wav")) + " " + Q(out) +
                    " --from 0 --to 2 --size 400x82")
                  .status,
              0);
    Pixels px = ReadPng(out, 400, 82);
    const std::array<int, 3> pen{80, 120, 140}, white{255, 255, 255}, black{0, 0, 0};
    for (int x = 1; x < 399; ++x)
        for (int y = 0; y < 82; ++y) {
            const bool frame = y == 0 || y == 81;
            const bool lane = (y >= 11 && y <= 31) || y == 61;
            ASSERT_EQ(px.At(x, y), frame ? black : lane ? pen : white) << x << "," << y;
        }
    EXPECT_EQ(px.At(0, 40), black);
    EXPECT_EQ(px.At(399, 40), black);
}

TEST_F(ToolTest, CommandLineMistakesAreRefused) {
    const std::string in = editing::test::Fixture("rgb.mp4");
    std::string out = editing::test::ScratchPath("bad.png");
    for (std::string args :
         {std::string(""), std::string("strip ") + Q(in), "strip " + Q(in) + " " + Q(out) + " --from 0",
          "strip " + Q(in) + " " + Q(out) + " --from 0 --to 1 --size 10",
          "strip " + Q(in) + " " + Q(out) + " --from x --to 1 --size 10x10", std::string("nothing")}) {
        EXPECT_NE(Shell(Tool() + " " + args).status, 0) << args;
        EXPECT_FALSE(fs::exists(out)) << args;
    }
    // A folder that does not exist: the write fails, nothing is left.
    EXPECT_EQ(
        Shell(Tool() + " strip " + Q(in) + " /no/such/folder/x.png --from 0 --to 1 --size 100x64").status, 1);
}

TEST_F(ToolTest, FormatsListsTheNineExportFormats) {
    Result r = Shell(Tool() + " formats");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> formats;
    int profiles = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("  ", 0) == 0) {
            ++profiles;
            continue;
        }
        formats.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(formats.size() - 1)) << line;
    }
    EXPECT_EQ(formats, (std::vector<std::string>{".mpeg", ".mp4", ".flv", ".3gp", ".mov", ".avi", ".wmv",
                                                 ".wav", ".m4a"}));
    EXPECT_NE(r.out.find("MPEG-2 .mpeg\n  0 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n8 MPEG-4 Audio"), std::string::npos) << r.out;
    EXPECT_GE(profiles, 9);
}

std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = editing::test::ScratchPath(name);
    std::ofstream(path) << text;
    return path;
}

TEST_F(ToolTest, DumpShowsTheEditingTimeline) {
    const std::string rgb = editing::test::Fixture("rgb.mp4");
    const std::string tone = editing::test::Fixture("tone.wav");
    std::string script = WriteScript("dump.txt", "track video\n"
                                                 "clip start=0 transition=3 " +
                                                     rgb +
                                                     "\n"
                                                     "clip start=2 " +
                                                     rgb +
                                                     "\n"
                                                     "track audio\n"
                                                     "effect gain=0.25\n"
                                                     "clip start=1 " +
                                                     tone + "\n");
    Result r = Shell(Tool() + " dump " + Q(script) + " --size 160x120 --fps 30 --rate 48000");
    ASSERT_EQ(r.status, 0);
    const std::string base = Bin() + "/init.wmv";
    const std::string want =
        "group video 160x120 fps=30\n"
        "  composite priority=0\n"
        "    track priority=0\n"
        "      source start=0 stop=9223372036854775806 mstart=0 mstop=9223372036854775806 stretch=0 name=" +
        base +
        "\n"
        "  composite priority=1\n"
        "    track priority=0\n"
        "      source start=20000000 stop=50000000 mstart=0 mstop=30000000 stretch=2 name=" +
        rgb +
        "\n"
        "    track priority=1\n"
        "      source start=0 stop=30000000 mstart=0 mstop=30000000 stretch=2 name=" +
        rgb +
        "\n"
        "      transition start=20000000 stop=30000000 subobject={DE75D012-7A65-11D2-8CEA-00A0C9441E20} "
        "swap=1 "
        "MaskNum=3\n"
        "group audio 48000 2 16\n"
        "  composite priority=0\n"
        "    effect genid=7 subobject={1E56834C-A5EA-4E22-83F9-FD60B5EE36EB}\n"
        "    track priority=0\n"
        "    track priority=1\n"
        "  composite priority=1\n"
        "    effect genid=17 subobject={1E56834C-A5EA-4E22-83F9-FD60B5EE36EB}\n"
        "    effect genid=18 subobject={47B93EFA-B77A-4386-9170-EDD2DAA7DD90}\n"
        "    track priority=0\n"
        "      source start=10000000 stop=30000000 mstart=0 mstop=20000000 stretch=0 name=" +
        tone +
        "\n"
        "    track priority=1\n";
    EXPECT_EQ(r.out, want);
}

TEST_F(ToolTest, ExportOfAnUnknownFormatFailsAndWritesNothing) {
    std::string script =
        WriteScript("export.txt", "track video\nclip start=0 " + editing::test::Fixture("rgb.mp4") + "\n");
    for (const char* format : {"9", "12"}) {
        std::string out = editing::test::ScratchPath(std::string("format") + format + ".mp4");
        Result r =
            Shell(Tool() + " export " + Q(script) + " " + Q(out) + " --format " + format + " --profile 0");
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_FALSE(fs::exists(out)) << format;
    }
    EXPECT_EQ(Shell(Tool() + " export " + Q(script) + " x.mp4 --format 1").status, 2);
}

// ---- export ------------------------------------------------------------------------------------

// Three 4 s colour clips and two 3 s tones, made once per run.
std::string Clip(const std::string& name) {
    static const std::string dir = [] {
        std::string d = editing::test::ScratchPath("clips");
        fs::create_directories(d);
        return d + "/";
    }();
    static const bool made = [] {
        for (const char* c : {"red", "blue", "green"})
            EXPECT_EQ(Shell(std::string("ffmpeg -nostdin -v error -y -f lavfi -i color=") + c +
                            ":s=320x240:r=25:d=4 -c:v libx264 -pix_fmt yuv420p " +
                            Q(dir + c + ".mp4"))
                          .status,
                      0);
        EXPECT_EQ(Shell("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 "
                        "-ac 2 " +
                        Q(dir + "tone3.wav"))
                      .status,
                  0);
        return true;
    }();
    (void)made;
    return dir + name;
}

// Red 0-4 s fading into blue 3-7 s, which wipes (box from the top-left corner) into green 6-10 s.
std::string ColourScript(const std::string& name, const std::string& extra = "") {
    return WriteScript(name, "track video\nclip start=0 transition=0 " + Clip("red.mp4") +
                                 "\nclip start=3 transition=3 " + Clip("blue.mp4") + "\nclip start=6 " +
                                 Clip("green.mp4") + "\n" + extra);
}

Pixels FrameAt(const std::string& path, double seconds) {
    Pixels px;
    px.width = 320;
    px.height = 240;
    Result r = Shell("ffmpeg -nostdin -v error -ss " + std::to_string(seconds) + " -i " + Q(path) +
                     " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
    px.rgb.assign(r.out.begin(), r.out.end());
    EXPECT_EQ(px.rgb.size(), std::size_t(320 * 240 * 3)) << path << " at " << seconds;
    px.rgb.resize(std::size_t(320 * 240 * 3));
    return px;
}

// Share of pixels where a channel differs by more than `tolerance`.
double Differing(const Pixels& a, const Pixels& b, int tolerance = 40) {
    std::size_t bad = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > tolerance) {
                ++bad;
                break;
            }
    return double(bad) / double(a.rgb.size() / 3);
}

TEST_F(ToolTest, ExportComposesTheClipsAsFfmpegDoes) {
    const std::string out = editing::test::ScratchPath("colours.mp4");
    Result r = Shell(Tool() + " export " + Q(ColourScript("colours.txt")) + " " + Q(out) +
                     " --format 1 --profile 0");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("progress 1.000"), std::string::npos) << r.out;
    EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " + Q(out)).out, "h264\naac\n");
    EXPECT_EQ(Shell("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate -of "
                    "csv=p=0 " +
                    Q(out))
                  .out,
              "320,240,25/1\n");
    const double duration =
        std::atof(Shell("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Q(out)).out.c_str());
    EXPECT_NEAR(duration, 10.0, 0.04);
    EXPECT_EQ(Shell("ffmpeg -nostdin -v error -xerror -i " + Q(out) + " -f null -").status, 0);

    // The same composition by ffmpeg's own filters.
    const std::string reference = editing::test::ScratchPath("colours-ref.mkv");
    ASSERT_EQ(Shell("ffmpeg -nostdin -v error -y -i " + Q(Clip("red.mp4")) + " -i " + Q(Clip("blue.mp4")) +
                    " -i " + Q(Clip("green.mp4")) +
                    " -filter_complex \"[0][1]xfade=transition=fade:duration=1:offset=3[ab];"
                    "[ab][2]xfade=transition=custom:duration=1:offset=6:"
                    "expr='if(lt(X,(1-P)*W)*lt(Y,(1-P)*H),B,A)'\" -c:v ffv1 " +
                    Q(reference))
                  .status,
              0);
    for (double t : {3.52, 6.52}) {
        SCOPED_TRACE(t);
        EXPECT_LT(Differing(FrameAt(out, t), FrameAt(reference, t)), 0.04);
    }
    const struct {
        double t;
        std::array<int, 3> rgb;
    } pure[] = {{1, {255, 0, 0}}, {5, {0, 0, 255}}, {8, {0, 128, 0}}};
    for (const auto& p : pure) {
        SCOPED_TRACE(p.t);
        Pixels px = FrameAt(out, p.t);
        for (int y : {0, 120, 239})
            for (int x : {0, 160, 319})
                for (std::size_t c = 0; c < 3; ++c)
                    EXPECT_NEAR(px.At(x, y)[c], p.rgb[c], 8) << x << "," << y;
    }
}

double RmsDb(const std::string& path, double from, double length) {
    Result r = Shell("sox " + Q(path) + " -n trim " + std::to_string(from) + " " + std::to_string(length) +
                     " stats 2>&1 | grep 'RMS lev dB'");
    std::istringstream in(r.out);
    std::string a, b, c, overall;
    in >> a >> b >> c >> overall;
    return std::strtod(overall.c_str(), nullptr); // "-inf" for silence
}

TEST_F(ToolTest, ExportMixesTracksWithTheirGainsAndEffects) {
    const std::string out = editing::test::ScratchPath("mix.wav");
    const std::string script = ColourScript("mix.txt", "track audio gain=0.5\nclip start=0 " + Clip("tone3.wav") +
                                                           "\ntrack audio\neffect gain=0.25\nclip start=4 " +
                                                           Clip("tone3.wav") + "\n");
    Result r = Shell(Tool() + " export " + Q(script) + " " + Q(out) + " --format 7 --profile 0");
    ASSERT_EQ(r.status, 0) << r.out;
    const double tone = RmsDb(Clip("tone3.wav"), 0.5, 2);
    EXPECT_NEAR(RmsDb(out, 0.5, 2), tone - 6.02, 0.3);
    EXPECT_NEAR(RmsDb(out, 4.5, 2), tone - 12.04, 0.3);
    EXPECT_LT(RmsDb(out, 8, 1.5), -90); // no clip under the last seconds
    const double duration = std::atof(Shell("soxi -D " + Q(out)).out.c_str());
    EXPECT_NEAR(duration, 10.0, 0.01);
}

TEST_F(ToolTest, FailedAndCancelledExportsLeaveNoFile) {
    const std::string damaged = editing::test::ScratchPath("damaged.mp4");
    {
        std::ifstream in(Clip("red.mp4"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const struct {
        const char* what;
        std::string script, out;
    } cases[] = {
        {"missing folder", ColourScript("fail1.txt"), editing::test::ScratchPath("no/such/folder/out.mp4")},
        {"removed clip", WriteScript("fail2.txt", "track video\nclip start=0 length=2 " +
                                                      editing::test::ScratchPath("removed.mp4") + "\n"),
         editing::test::ScratchPath("removed-out.mp4")},
        {"damaged clip", WriteScript("fail3.txt", "track video\nclip start=0 length=2 " + damaged + "\n"),
         editing::test::ScratchPath("damaged-out.mp4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = Shell(Tool() + " export " + Q(c.script) + " " + Q(c.out) + " --format 1 --profile 0");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_FALSE(fs::exists(c.out));
    }
    // Interrupted as soon as it reports progress.
    const std::string cancelled = editing::test::ScratchPath("cancelled.mov");
    Result r = Shell("sh -c '" + Tool() + " export " + ColourScript("cancel.txt") + " " + cancelled +
                     " --format 4 --profile 0 & p=$!; sleep 0.2; kill -INT $p; wait $p'");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(cancelled));
}

} // namespace
