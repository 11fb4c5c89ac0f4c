// The video DVD source on a disc made once per run (dvdauthor, spumux, genisoimage): the tasks of
// transfer-run checked with ffprobe and ffmpeg (length, which tone, whether the subtitle box shows),
// the title graph's audio branch, a cut image, and the device's own rules as tables.
#include "DvdSourceFixture.h"

#include "devices/ComponentSetup.h"
#include "devices/DvdDrives.h"
#include "devices/DvdPositions.h"
#include "devices/DvdTitleGraph.h"
#include "devices/VideoDVDSrcDev.h"

#include "dvd/TitleCaption.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/GraphHelpers.h"
#include "engine/QuenlixDoc.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "DvdStreamInterfaces.h"
#include "com/Com.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"
#include "registry/ProfileSettings.h"

#include <gtest/gtest.h>


#include <array>
#include <cmath>
#include <sstream>
#include <cstring>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace dvdsource_test;

namespace {

using Scratch = dvdtest::TempDir;

double ProbeDuration(const std::string& file) {
    const std::string out =
        RunCommand("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 " + Quote(file));
    return out.empty() ? -1 : std::atof(out.c_str());
}

// The frequency of the first second of the audio, from its zero crossings.
double ToneFrequency(const std::string& file) {
    const std::string raw = RunCommand("ffmpeg -v error -i " + Quote(file) + " -map 0:a:0 -ss 0.2 -t 1 -ac 1 -ar 48000 -f f32le -");
    const std::size_t n = raw.size() / sizeof(float);
    if (n < 1000)
        return 0;
    std::vector<float> x(n);
    std::memcpy(x.data(), raw.data(), n * sizeof(float));
    int crossings = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (x[i - 1] < 0 && x[i] >= 0)
            ++crossings;
    return crossings * 48000.0 / double(n);
}

// Mean brightness of where the subtitle box sits, in the picture at `seconds`.
double BoxBrightness(const std::string& file, double seconds) {
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", seconds);
    const std::string raw = RunCommand("ffmpeg -v error -ss " + std::string(at) + " -i " + Quote(file) +
                                " -frames:v 1 -vf scale=720:576,crop=100:40:310:420,format=gray -f rawvideo -");
    if (raw.empty())
        return -1;
    double sum = 0;
    for (unsigned char c : raw)
        sum += c;
    return sum / double(raw.size());
}

struct TransferResult {
    int status = -1;
    std::vector<std::string> files;
    int lastPercent = -1; // the last progress transfer-run showed
};

TransferResult TransferRun(const std::string& args, const std::string& out) {
    TransferResult r;
    RegisterFilterLibrary();
    const std::string log =
        RunCommand(Quote(Bin("transfer-run")) + " --source dvd " + args + " --target 'Mi PC' --format 1 --out " +
                       Quote(out) + " 2>/dev/null",
                   &r.status);
    for (const auto& e : fs::directory_iterator(out))
        r.files.push_back(e.path().string());
    // Progress lines end in "[NN%]".
    for (std::size_t end = log.find("%]"); end != std::string::npos; end = log.find("%]", end + 2)) {
        const std::size_t open = log.rfind('[', end);
        if (open != std::string::npos)
            r.lastPercent = std::atoi(log.c_str() + open + 1);
    }
    return r;
}

// ---- end to end -----------------------------------------------------------------------------

struct TransferCase {
    const char* name;
    const char* drive; // "iso" or "folder"
    const char* streams;
    const char* positions;
    double seconds;
    double tone;
    bool boxAtHalf;   // the white box shows at 0.5 s of the output
    bool boxAtFive;   // ... at 5 s
};

class DvdTransfer : public ::testing::TestWithParam<TransferCase> {};

TEST_P(DvdTransfer, GivesTheRangeTheStreamsAndTheSubtitlesAsked) {
    const TransferCase& c = GetParam();
    ASSERT_TRUE(fs::exists(SourceDisc() / "stamp")) << "the test disc was not built";
    const std::string drive = std::string(c.drive) == "iso" ? (SourceDisc() / "DVD.iso").string()
                                                            : (SourceDisc() / "dvd").string();
    Scratch scratch;
    const TransferResult r =
        TransferRun("--drive " + Quote(drive) + " --titles 1 " + c.streams + " " + c.positions, scratch.Path().string());
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.files.size(), 1u);
    const std::string& file = r.files[0];
    if (std::string(c.drive) == "iso") {
        EXPECT_EQ(fs::path(file).filename().string(), "MOVIE_01 - Título 1.mp4");
    }
    EXPECT_NEAR(ProbeDuration(file), c.seconds, 0.2);
    EXPECT_NEAR(ToneFrequency(file), c.tone, 20);
    EXPECT_EQ(BoxBrightness(file, 0.5) > 200, c.boxAtHalf) << BoxBrightness(file, 0.5);
    EXPECT_EQ(BoxBrightness(file, 5) > 200, c.boxAtFive) << BoxBrightness(file, 5);
    // Progress is measured against the part transferred: it ends full, also from a start position.
    EXPECT_GE(r.lastPercent, 95);
    EXPECT_LE(r.lastPercent, 100);
}

const TransferCase kTransferCases[] = {
    {"RangeWithMpegAudioAndSubtitles", "iso", "--audio 1 --subtitles 0", "--start 2 --stop 10", 8, 880, true, false},
    {"RangeWithoutSubtitles", "iso", "--audio 1 --subtitles -1", "--start 2 --stop 10", 8, 880, false, false},
    {"WholeFromTheImage", "iso", "--audio 0", "", 12, 440, false, false},
    {"WholeFromTheFolder", "folder", "--audio 0 --subtitles 0", "", 12, 440, false, false},
    {"StartAloneRunsToTheEnd", "folder", "--audio 1", "--start 4", 8, 880, false, false},
    {"StartAfterStopIsSwapped", "iso", "--audio 0 --subtitles 0", "--start 10 --stop 2", 8, 440, true, false},
    {"StopBeyondTheTitleIsTheEnd", "iso", "--audio 0", "--start 3 --stop 500", 9, 440, false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, DvdTransfer, ::testing::ValuesIn(kTransferCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DvdTransferFailure, ACutImageFailsAndLeavesNoFile) {
    ASSERT_TRUE(fs::exists(SourceDisc() / "stamp")) << "the test disc was not built";
    Scratch scratch;
    const std::string cut = scratch.Path().string() + "/cut.iso";
    fs::copy_file(SourceDisc() / "DVD.iso", cut);
    fs::resize_file(cut, fs::file_size(cut) - (1 << 20));
    const std::string out = scratch.Path().string() + "/out";
    fs::create_directory(out);
    const TransferResult r = TransferRun("--drive " + Quote(cut) + " --titles 1", out);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.files.empty());
}

// The only subtitle of a 20 s title shows from 14 s to 17 s, beyond the demultiplexer's probe at
// the start of the title: it is transferred all the same.
TEST(DvdLateSubtitle, AStreamFirstSeenLateIsDrawn) {
    ASSERT_TRUE(fs::exists(LateSubtitleDisc() / "stamp")) << "the late-subtitle disc was not built";
    Scratch scratch;
    const TransferResult r = TransferRun("--drive " + Quote((LateSubtitleDisc() / "DVD.iso").string()) +
                                             " --titles 1 --audio 0 --subtitles 0 --start 12",
                                         scratch.Path().string());
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_NEAR(ProbeDuration(r.files[0]), 8, 0.2);
    EXPECT_LT(BoxBrightness(r.files[0], 1), 100) << "13 s of the title";
    EXPECT_GT(BoxBrightness(r.files[0], 3.5), 200) << "15.5 s of the title";
    EXPECT_LT(BoxBrightness(r.files[0], 6.5), 100) << "18.5 s of the title";
}

TEST(DvdTransferFailure, AMissingTitleIsRefused) {
    ASSERT_TRUE(fs::exists(SourceDisc() / "stamp")) << "the test disc was not built";
    Scratch scratch;
    const TransferResult r = TransferRun("--drive " + Quote((SourceDisc() / "DVD.iso").string()) + " --titles 2",
                                         scratch.Path().string());
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.files.empty());
}

// ---- the device on the disc --------------------------------------------------------------------

class NoDrives : public discfiles::IOpticalDriveList {
public:
    std::vector<discfiles::OpticalDrive> Scan() override { return {}; }
};

class DvdDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterFilterLibrary();
        CoInitialize(nullptr);
        RegisterTransferComponents();
        SetUserInterface(std::make_shared<CConsoleUserInterface>(stdout));
    }
    void SetUp() override { ASSERT_TRUE(fs::exists(SourceDisc() / "stamp")) << "the test disc was not built"; }
    std::unique_ptr<CVideoDVDSrcDev> Device(const fs::path& disc) {
        auto dev = std::make_unique<CVideoDVDSrcDev>(nullptr, std::make_unique<NoDrives>());
        dev->SelectDriveById(disc.string());
        EXPECT_TRUE(dev->ReadTitleSets());
        return dev;
    }
    static ComPtr<IGraphBuilder> NewGraph() {
        ComPtr<IGraphBuilder> graph;
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.GetVoidAddress());
        return graph;
    }
    static CLSID ClassOfPin(IPin* pin) {
        CLSID clsid{};
        if (auto f = GetPinFilter(pin))
            f->GetClassID(&clsid);
        return clsid;
    }
};

// The title, its streams and its subpicture palette as lsdvd reads them from the image.
TEST_F(DvdDevice, ReadsWhatLsdvdSees) {
    const std::string image = (SourceDisc() / "DVD.iso").string();
    const std::string lsdvd = RunCommand("lsdvd -x " + Quote(image) + " 2>/dev/null");
    ASSERT_NE(lsdvd.find("Disc Title: MOVIE_01"), std::string::npos) << lsdvd;
    ASSERT_NE(lsdvd.find("Length: 00:00:12.000"), std::string::npos) << lsdvd;
    ASSERT_NE(lsdvd.find("Audio streams: 02, Subpictures: 01"), std::string::npos) << lsdvd;
    const auto at = lsdvd.find("Palette: ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream colours(lsdvd.substr(at + 9, lsdvd.find('\n', at) - at - 9));
    std::array<std::uint32_t, 16> palette{};
    for (auto& c : palette)
        colours >> std::hex >> c;

    auto dev = Device(image);
    ASSERT_EQ(dev->GetTitles().size(), 1u);
    const dvd::CTitleInfo& title = *dev->GetTitle(0);
    EXPECT_EQ(title.duration, 12);
    EXPECT_EQ(title.palette, palette);
    ASSERT_TRUE(title.titleSet);
    EXPECT_EQ(title.titleSet->audioLabels.size(), 2u);
    EXPECT_EQ(title.titleSet->subtitleLabels.size(), 1u);
    // The streams as the VOB carries them (ffprobe), not as lsdvd guesses the MPEG one (0xc1).
    EXPECT_EQ(title.audioStreamIds, (std::vector<int>{0x80, 0x1C0}));
    EXPECT_EQ(title.subtitleStreamIds, (std::vector<int>{0x20}));
    const std::string ids = RunCommand("ffprobe -v error -show_entries stream=id -of csv=p=0 " +
                                       Quote((SourceDisc() / "dvd/VIDEO_TS/VTS_01_1.VOB").string()));
    for (const char* id : {"0x80", "0x1c0", "0x20"})
        EXPECT_NE(ids.find(id), std::string::npos) << ids;
}

TEST_F(DvdDevice, AudioBranchFollowsTheStreamCoding) {
    constexpr CLSID kAc3Decoder = MakeGuid("982788F5-87AD-4F7C-862E-6D18549E9554");
    constexpr CLSID kMpegDemux = MakeGuid("136DCBF5-3874-4B70-AE3E-15997D6334F7");
    auto dev = Device(SourceDisc() / "DVD.iso");
    ASSERT_EQ(dev->GetTitles().size(), 1u);
    dvd::CTitleInfo title = *dev->GetTitle(0);
    const struct {
        int audio;
        CLSID producer;
    } cases[] = {{0, kAc3Decoder}, {1, kMpegDemux}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.audio);
        title.audioIndex = c.audio;
        auto graph = NewGraph();
        ASSERT_TRUE(graph);
        ComPtr<IPin> video, audio;
        ASSERT_EQ(BuildTitleGraph(graph, title, video, audio, nullptr), S_OK);
        EXPECT_EQ(ClassOfPin(audio), c.producer);
        ComPtr<IDemuxStreamId> ids;
        if (c.producer == kMpegDemux && SUCCEEDED(audio->QueryInterface(IID_IDemuxStreamId, ids.GetVoidAddress()))) {
            LONG id = 0;
            ids->GetStreamId(&id);
            EXPECT_EQ(id, 0x1C0);
        }
    }
}

TEST_F(DvdDevice, SubtitleIndexOnASetWithoutSubpicturesStillBuilds) {
    ASSERT_TRUE(fs::exists(ReaderDisc() / "stamp")) << "the reader's test disc was not built";
    auto dev = Device(ReaderDisc() / "test.iso");
    const dvd::CTitleInfo* without = nullptr;
    for (const auto& t : dev->GetTitles())
        if (t->titleSet && t->titleSet->subtitleLabels.empty())
            without = t.get();
    ASSERT_TRUE(without);
    dvd::CTitleInfo title = *without;
    title.subtitleIndex = 0;
    auto graph = NewGraph();
    ComPtr<IPin> video, audio;
    EXPECT_EQ(BuildTitleGraph(graph, title, video, audio, nullptr), S_OK);
    EXPECT_TRUE(video && audio);
}

// The demultiplexer meets the late stream only while streaming; its pin exists from the start,
// so the decoder's subpicture input is connected when the graph is built.
TEST_F(DvdDevice, ALateSubtitleStreamHasItsPinBeforeStreaming) {
    ASSERT_TRUE(fs::exists(LateSubtitleDisc() / "stamp")) << "the late-subtitle disc was not built";
    const std::string vob = (LateSubtitleDisc() / "dvd/VIDEO_TS/VTS_01_1.VOB").string();
    // What a default probe sees, and what the whole file holds (ffprobe).
    EXPECT_EQ(RunCommand("ffprobe -v error -show_entries stream=id -of csv=p=0 " + Quote(vob)).find("0x20"),
              std::string::npos);
    EXPECT_NE(RunCommand("ffprobe -v error -probesize 1G -analyzeduration 100G -show_entries stream=id -of csv=p=0 " +
                         Quote(vob))
                  .find("0x20"),
              std::string::npos);
    auto dev = Device(LateSubtitleDisc() / "DVD.iso");
    ASSERT_EQ(dev->GetTitles().size(), 1u);
    const struct {
        int subtitles;
        bool connected;
    } cases[] = {{0, true}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitles);
        dvd::CTitleInfo title = *dev->GetTitle(0);
        title.subtitleIndex = c.subtitles;
        auto graph = NewGraph();
        ComPtr<IPin> video, audio;
        ASSERT_EQ(BuildTitleGraph(graph, title, video, audio, nullptr), S_OK);
        auto demux = FindDvdDemultiplexer(graph);
        ASSERT_TRUE(demux);
        ComPtr<IPin> sub, peer;
        const std::u16string name = SubpicturePinName(0x20);
        EXPECT_EQ(SUCCEEDED(demux->FindPin(name.c_str(), &sub)), c.connected);
        if (sub) {
            EXPECT_EQ(sub->ConnectedTo(&peer), S_OK);
            PIN_INFO info{};
            if (peer && SUCCEEDED(peer->QueryPinInfo(&info))) {
                EXPECT_EQ(std::u16string(info.achName), u"SubPicture In");
                if (info.pFilter)
                    info.pFilter->Release();
            }
        }
    }
}

// The task measures its progress against the part of the title it transfers.
TEST_F(DvdDevice, TaskDurationIsThePartTransferred) {
    constexpr std::int64_t s = 10'000'000;
    auto dev = Device(SourceDisc() / "DVD.iso");
    ASSERT_EQ(dev->GetTitles().size(), 1u);
    const struct {
        std::int64_t start, stop, duration;
    } cases[] = {{-1, -1, 12 * s}, {2 * s, 10 * s, 8 * s}, {4 * s, -1, 8 * s}, {10 * s, 2 * s, 8 * s},
                 {3 * s, 500 * s, 9 * s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        dvd::CTitleInfo title = *dev->GetTitle(0);
        title.startPosition = c.start;
        title.stopPosition = c.stop;
        auto graph = NewGraph();
        CTranscodeTask task(nullptr, nullptr, "t", title.GetDescriptor(), false, graph);
        ComPtr<IPin> video, audio;
        ASSERT_EQ(BuildTitleGraph(graph, title, video, audio, &task), S_OK);
        EXPECT_EQ(task.GetDuration(), c.duration);
    }
}

TEST_F(DvdDevice, TasksAreNamedAfterTheLabelAndCarryTheTitle) {
    auto dev = Device(SourceDisc() / "DVD.iso");
    ASSERT_EQ(dev->GetTitles().size(), 1u);
    dev->GetTitle(0)->startPosition = 3'000'000'000;
    dev->SetCheckedTitles({0});
    EXPECT_DOUBLE_EQ(dev->GetSelectedDuration(), 12.0);
    TaskList tasks;
    EXPECT_TRUE(dev->CreateTasks(tasks, nullptr, nullptr));
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front()->GetDisplayName().find("MOVIE_01 - Título 1") != std::string::npos, true);
    // The check marks are cleared.
    TaskList again;
    dev->CreateTasks(again, nullptr, nullptr);
    EXPECT_TRUE(again.empty());
}

// ---- rules as tables ---------------------------------------------------------------------------

TEST(DvdTaskName, LabelAndPositionMakeTheName) {
    const struct {
        const char* label;
        int index;
        const char* name;
    } cases[] = {
        {"MOVIE_01", 1, "MOVIE_01 - Título 2"},
        {"A/B", 0, "A_B - Título 1"},
        {"", 4, "_ - Título 5"},
    };
    for (const auto& c : cases) {
        const std::string name = CVideoDVDSrcDev::MakeTaskName(c.label, c.index);
        EXPECT_EQ(name.find('/'), std::string::npos) << c.label;
        EXPECT_FALSE(name.empty());
        if (std::string(c.label) == "MOVIE_01") {
            EXPECT_EQ(name, c.name);
        }
        EXPECT_NE(name.find(std::string(c.name).substr(std::string(c.name).find(" - "))), std::string::npos) << name;
    }
}

TEST(DvdPositionRules, StartAloneSwappedAndClamped) {
    constexpr std::int64_t s = 10'000'000;
    const struct {
        std::int64_t start, stop, length;
        DvdPositions want;
        std::int64_t part; // how long the transfer runs
    } cases[] = {
        {-1, -1, 12 * s, {-1, -1}, 12 * s},
        {2 * s, -1, 12 * s, {2 * s, -1}, 10 * s},
        {-1, 5 * s, 12 * s, {-1, 5 * s}, 5 * s},
        {2 * s, 10 * s, 12 * s, {2 * s, 10 * s}, 8 * s},
        {10 * s, 2 * s, 12 * s, {2 * s, 10 * s}, 8 * s},
        {3 * s, 500 * s, 12 * s, {3 * s, -1}, 9 * s},
        {500 * s, 3 * s, 12 * s, {3 * s, -1}, 9 * s},
        {0, 4 * s, 12 * s, {-1, 4 * s}, 4 * s},
        {300 * s, -1, 0, {300 * s, -1}, 0},
    };
    for (const auto& c : cases) {
        const DvdPositions p = ResolveDvdPositions(c.start, c.stop, c.length);
        EXPECT_EQ(p, c.want) << c.start << " " << c.stop;
        EXPECT_EQ(DvdTransferLength(p, c.length), c.part) << c.start << " " << c.stop;
    }
}

TEST(DvdDriveLines, FoldersAndImagesAreDvdDrives) {
    Scratch scratch;
    const std::string folder = scratch.Path().string() + "/disc";
    fs::create_directory(folder);
    const std::string value = "\n" + folder + "\n  /x/y/Película.ISO \n/x/disc.cue\n/x/missing-folder\n" + folder + "\n";
    EXPECT_EQ(DvdEmulatedDriveLines(value), (std::vector<std::string>{folder, "/x/y/Película.ISO"}));
    const DvdDriveEntry missing = MakeEmulatedDriveEntry("/x/y/Película.ISO");
    EXPECT_EQ(missing.text, "Película.ISO (no hay disco)");
    EXPECT_TRUE(missing.label.empty());
}

TEST(DvdTitleText, CaptionsAndChoices) {
    dvd::CTitleSetInfo set("/d/VIDEO_TS/VTS_01_0.IFO");
    set.audioLabels = {"Inglés (Dolby Digital, 5.1 Surround)", "Alemán (MPEG-1, Estéreo)"};
    set.subtitleLabels = {"Español", "Francés", "Alemán", "Italiano"};
    dvd::CTitleInfo title(&set);
    EXPECT_EQ(title.subtitleIndex, -1); // new titles have no subtitles
    title.duration = 4500;
    EXPECT_EQ(dvd::FormatTitleCaption(3, title),
              "Título 3\nDuración:\t75:00\nAudio:\tInglés (Dolby Digital, 5.1 Surround)\nSubtítulos:\tSin subtítulos");
    title.duration = 65;
    title.audioIndex = 1;
    title.subtitleIndex = 3;
    EXPECT_EQ(dvd::FormatTitleCaption(1, title),
              "Título 1\nDuración:\t1:05\nAudio:\tAlemán (MPEG-1, Estéreo)\nSubtítulos:\tItaliano");
    EXPECT_EQ(dvd::AudioChoices(&set).size(), 2u);
    const auto subtitles = dvd::SubtitleChoices(&set);
    ASSERT_EQ(subtitles.size(), 5u);
    EXPECT_EQ(subtitles[0], "Sin subtítulos");
    for (int index : {-1, 0, 3})
        EXPECT_EQ(dvd::SubtitleIndexOfChoice(dvd::SubtitleChoiceOfIndex(index)), index);
}

TEST(DvdDescriptor, StartOfThreeThousandMillionUnitsRoundTrips) {
    dvd::CTitleSetInfo set("/d/VIDEO_TS/VTS_01_0.IFO");
    dvd::CTitleInfo title(&set);
    title.ranges = {{10, 20}};
    title.startPosition = 3'000'000'000;
    title.palette[1] = 0x00EB8080;
    const dvd::CTitleInfo back(title.GetDescriptor());
    EXPECT_EQ(back.startPosition, 3'000'000'000);
    EXPECT_EQ(back.stopPosition, -1);
    EXPECT_EQ(back.subtitleIndex, -1);
    EXPECT_EQ(back.palette, title.palette);
}

} // namespace
