// The audio CD reader: the table-of-contents checks, the drive over libcdio's BIN/CUE driver
// compared with cd-info, and one track read through the filter compared with the .bin slice.
#include "AudioTestDoubles.h"
#include "CDDASourceFilter.h"
#include "CDDrive.h"
#include "EventGraph.h"
#include "Fixtures.h"
#include "WaveWriterFilter.h"
#include "mediagraph/FilterGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

using namespace readertest;
using readers::CCDDASourceFilter;
using readers::CCDDrive;
using readers::CDTrackEntry;
using readers::ParseCDToc;
namespace fs = std::filesystem;

namespace {

// A read-TOC answer: first track, then one address per track and the lead-out.
std::vector<std::uint8_t> Toc(int first, std::vector<std::array<int, 3>> msf) {
    std::vector<std::uint8_t> t(readers::kCDTocBytes, 0);
    t[2] = std::uint8_t(first);
    t[3] = std::uint8_t(first + int(msf.size()) - 2);
    for (std::size_t k = 0; k < msf.size(); ++k) {
        t[4 + k * 8 + 5] = std::uint8_t(msf[k][0]);
        t[4 + k * 8 + 6] = std::uint8_t(msf[k][1]);
        t[4 + k * 8 + 7] = std::uint8_t(msf[k][2]);
    }
    return t;
}

TEST(CDToc, AddressesBecomeFramesAndTheLeadOutEndsTheLastTrack) {
    EXPECT_EQ(readers::CDAddressToFrame(0, 2, 0), 0);
    EXPECT_EQ(readers::CDAddressToFrame(3, 25, 40), 15265);
    auto toc = Toc(1, {{0, 2, 0}, {3, 25, 40}, {5, 0, 0}, {7, 1, 2}});
    std::vector<CDTrackEntry> t;
    ASSERT_TRUE(ParseCDToc(toc.data(), toc.size(), t));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].start, 0);
    EXPECT_EQ(t[0].length, 15265);
    EXPECT_EQ(t[2].start, 5 * 4500 - 150);
    EXPECT_EQ(t[2].length, readers::CDAddressToFrame(7, 1, 2) - t[2].start);
}

TEST(CDToc, TablesTheFormatCannotHoldAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> toc;
    } cases[] = {
        {"lead-out beyond 99:59:74", Toc(1, {{0, 2, 0}, {100, 0, 0}})},
        {"seconds out of range", Toc(1, {{0, 2, 0}, {3, 60, 0}})},
        {"frames out of range", Toc(1, {{0, 2, 0}, {3, 0, 75}})},
        {"track after its successor", Toc(1, {{0, 2, 0}, {5, 0, 0}, {4, 0, 0}})},
        {"address before the disc start", Toc(1, {{0, 1, 0}, {4, 0, 0}})},
    };
    for (auto& c : cases) {
        std::vector<CDTrackEntry> t;
        EXPECT_FALSE(ParseCDToc(c.toc.data(), c.toc.size(), t)) << c.what;
        EXPECT_TRUE(t.empty());
    }
    auto toc = Toc(1, {{0, 2, 0}, {4, 0, 0}});
    std::vector<CDTrackEntry> t;
    toc[3] = 120; // more tracks than a disc can have, and than the answer carries
    EXPECT_FALSE(ParseCDToc(toc.data(), toc.size(), t));
    toc[2] = 3;
    toc[3] = 2; // reversed
    EXPECT_FALSE(ParseCDToc(toc.data(), toc.size(), t));
    toc[2] = 1;
    toc[3] = 99; // 100 entries would need 804 bytes; a shorter answer is refused
    EXPECT_FALSE(ParseCDToc(toc.data(), 400, t));
}

class CDDiscTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = EnsureFixture("cdda", "make-test-cd.sh");
        ASSERT_FALSE(dir.empty()) << "the test CD could not be made";
        cue = (dir / "disc.cue").string();
    }
    fs::path dir;
    std::string cue;
};

TEST_F(CDDiscTest, TrackTableMatchesCdInfo) {
    int status = 0;
    std::string out = readertest::Run("cd-info -i " + Quote(cue) + " --no-cddb --no-device-info --no-disc-mode 2>/dev/null", &status);
    ASSERT_EQ(status, 0) << out;
    // "  1: 00:02:00  000000 audio ..." and "170: 00:06:15  000315 leadout".
    std::regex line(R"(^\s*(\d+): \d\d:\d\d:\d\d\s+(\d+) (\w+))");
    std::vector<long> lsn;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line))
            lsn.push_back(std::stol(m[2]));
    }
    ASSERT_EQ(lsn.size(), 4u) << out;
    CCDDrive drive;
    ASSERT_TRUE(drive.Open(cue));
    ASSERT_EQ(drive.Tracks().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(drive.Tracks()[k].start, lsn[k]);
        EXPECT_EQ(drive.Tracks()[k].length, lsn[k + 1] - lsn[k]);
    }
    EXPECT_EQ(drive.GetTrackBytes(1), 90 * 2352);
    EXPECT_EQ(drive.GetTrackBytes(3), -1);
    std::string buf(3 * 2352, '\0');
    ASSERT_TRUE(drive.ReadRawSectors(2, 5, buf.data(), 3));
    EXPECT_EQ(buf, ReadBytes(dir / "disc.bin", (240 + 5) * 2352ull, 3 * 2352));
    // A whole track in one call; nothing past a track's end (the next track's sectors).
    std::string whole(150 * 2352, '\0');
    ASSERT_TRUE(drive.ReadRawSectors(0, 0, whole.data(), 150));
    EXPECT_TRUE(whole == ReadBytes(dir / "track1.raw"));
    EXPECT_FALSE(drive.ReadRawSectors(0, 149, whole.data(), 2));
    EXPECT_FALSE(drive.ReadRawSectors(1, 91, whole.data(), 1));
    drive.Close();
    EXPECT_EQ(drive.GetTrackBytes(0), -1);
    EXPECT_FALSE(drive.ReadRawSectors(0, 0, buf.data(), 1));
    EXPECT_FALSE(drive.Open(std::string("/nonexistent/disc.cue")));
}

template <typename Pred> bool WaitFor(Pred pred, int ms = 5000) {
    for (int i = 0; i < ms / 2 && !pred(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return pred();
}

struct ReadResult {
    std::string bytes;
    std::size_t samples = 0;
    std::vector<long> lengths;
    std::vector<std::pair<REFERENCE_TIME, REFERENCE_TIME>> times;
    LONGLONG duration = 0, position = 0;
    bool ended = false;
};

ReadResult ReadTrack(const std::u16string& drive, unsigned short track) {
    auto src = core::MakeCom<CCDDASourceFilter>();
    auto sink = core::MakeCom<Collector>();
    src->SetDrive(drive.c_str());
    src->SetTrack(track);
    ReadResult r;
    if (Pin(src.Get(), u"Output")->Connect(Pin(sink.Get(), u"In"), nullptr) != S_OK)
        return r;
    sink->Run(0);
    src->Run(0);
    r.ended = WaitFor([&] { return sink->HasSeenEndOfStream(); });
    ComPtr<IMediaSeeking> seek;
    Pin(src.Get(), u"Output")->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seek));
    seek->GetDuration(&r.duration);
    seek->GetCurrentPosition(&r.position);
    StopAndDisconnect({src.Get(), sink.Get()});
    r.bytes.assign(sink->bytes.begin(), sink->bytes.end());
    r.samples = sink->lengths.size();
    r.lengths = sink->lengths;
    r.times = sink->times;
    return r;
}

TEST_F(CDDiscTest, TrackTwoThroughTheFilterEqualsItsSliceOfTheBin) {
    std::u16string drive(cue.begin(), cue.end());
    ReadResult r = ReadTrack(drive, 1);
    ASSERT_TRUE(r.ended);
    // A second of sectors per sample, the rest in the last one; the times follow each other.
    EXPECT_EQ(r.lengths, (std::vector<long>{75 * 2352, 15 * 2352}));
    ASSERT_EQ(r.times.size(), 2u);
    EXPECT_EQ(r.times[0], std::make_pair(REFERENCE_TIME(0), REFERENCE_TIME(10000000)));
    EXPECT_EQ(r.times[1], std::make_pair(REFERENCE_TIME(10000000), REFERENCE_TIME(12000000)));
    ASSERT_EQ(r.bytes.size(), 90u * 2352);
    EXPECT_TRUE(r.bytes == ReadBytes(dir / "disc.bin", 150 * 2352ull, 90 * 2352));
    EXPECT_TRUE(r.bytes == ReadBytes(dir / "track2.raw"));
    EXPECT_EQ(r.duration, 90LL * 2352 * 10000000 / 176400);
    EXPECT_EQ(r.position, r.duration);
    for (unsigned short t : {0, 2}) {
        ReadResult other = ReadTrack(drive, t);
        EXPECT_TRUE(other.bytes == ReadBytes(dir / ("track" + std::to_string(t + 1) + ".raw"))) << t;
    }
}

TEST_F(CDDiscTest, MissingTrackOrDriveEndsTheStreamAtOnce) {
    std::u16string drive(cue.begin(), cue.end());
    for (auto [d, track] : {std::pair<std::u16string, unsigned short>(drive, 3), {u"/nonexistent/x.cue", 0}}) {
        ReadResult r = ReadTrack(d, track);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.samples, 0u);
        EXPECT_EQ(r.duration, 0);
    }
}

// Reads a track of a private copy of the image whose .bin is cut to `keep` sectors once streaming
// has begun (the first sample has been read); `cue` replaces the copy's CUE sheet when given. The
// bytes that arrived and the second parameter of each stream error event.
struct CutRead {
    std::vector<BYTE> bytes;
    std::vector<LONG_PTR> errorTracks;
};

CutRead ReadCutTrack(const fs::path& dir, unsigned short track, std::uint64_t keep, const std::string& cue = {}) {
    fs::path copy = fs::temp_directory_path() / ("cdda-trunc-" + std::to_string(::getpid()) + "-" + std::to_string(track));
    fs::create_directories(copy);
    fs::copy_file(dir / "disc.bin", copy / "disc.bin", fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "disc.cue", copy / "disc.cue", fs::copy_options::overwrite_existing);
    std::string c = (copy / "disc.cue").string();
    if (!cue.empty())
        std::ofstream(c, std::ios::trunc) << cue;
    auto graph = core::MakeCom<EventGraph>();
    auto src = core::MakeCom<CCDDASourceFilter>();
    auto sink = core::MakeCom<Collector>();
    graph->AddFilter(src.Get(), u"CDDA Source");
    graph->AddFilter(sink.Get(), u"Collector");
    std::u16string drive(c.begin(), c.end());
    src->SetDrive(drive.c_str());
    src->SetTrack(track);
    CutRead out;
    EXPECT_EQ(Pin(src.Get(), u"Output")->Connect(Pin(sink.Get(), u"In"), nullptr), S_OK);
    // Paused: the drive is open and the first samples wait in the renderer.
    sink->Pause();
    src->Pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fs::resize_file(copy / "disc.bin", keep * 2352);
    sink->Run(0);
    src->Run(0);
    EXPECT_TRUE(WaitFor([&] { return sink->HasSeenEndOfStream(); }));
    StopAndDisconnect({src.Get(), sink.Get()});
    graph->RemoveFilter(src.Get());
    graph->RemoveFilter(sink.Get());
    out.bytes = sink->bytes;
    for (std::size_t i = 0; i < graph->events.size(); ++i)
        if (graph->events[i].first == EC_STREAM_ERROR_STILLPLAYING)
            out.errorTracks.push_back(graph->seconds[i]);
    fs::remove_all(copy);
    return out;
}

TEST_F(CDDiscTest, UnreadableSectorsGoAsSilenceWithAnErrorEventNamingTheTrack) {
    // The cut falls inside the second sample of track 1: the sectors before it still arrive.
    CutRead first = ReadCutTrack(dir, 0, 100);
    ASSERT_EQ(first.bytes.size(), 150u * 2352);
    std::string expect = ReadBytes(dir / "disc.bin", 0, 100 * 2352);
    EXPECT_TRUE(std::string(first.bytes.begin(), first.bytes.begin() + 100 * 2352) == expect);
    EXPECT_TRUE(std::all_of(first.bytes.begin() + 100 * 2352, first.bytes.end(), [](BYTE b) { return b == 0; }));
    ASSERT_FALSE(first.errorTracks.empty());
    EXPECT_TRUE(std::all_of(first.errorTracks.begin(), first.errorTracks.end(), [](LONG_PTR t) { return t == 0; }));
    // A sheet whose track 2 runs from sector 10 to the end (305 sectors), cut at 200: what lies
    // past the cut is silent and the events name track index 1. (The cut lies well past the first
    // sample, which the image driver's read-ahead may already hold.)
    const std::string sheet = "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                              "  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n";
    CutRead second = ReadCutTrack(dir, 1, 200, sheet);
    ASSERT_EQ(second.bytes.size(), 305u * 2352);
    EXPECT_TRUE(std::string(second.bytes.begin(), second.bytes.begin() + 190 * 2352) ==
                ReadBytes(dir / "disc.bin", 10 * 2352ull, 190 * 2352));
    EXPECT_TRUE(std::all_of(second.bytes.begin() + 190 * 2352, second.bytes.end(), [](BYTE b) { return b == 0; }));
    ASSERT_FALSE(second.errorTracks.empty());
    EXPECT_TRUE(std::all_of(second.errorTracks.begin(), second.errorTracks.end(), [](LONG_PTR t) { return t == 1; }));
}

TEST_F(CDDiscTest, TrackTwoThroughAGraphIntoTheWaveWriterEqualsItsSliceOfTheBin) {
    fs::path wav = fs::temp_directory_path() / ("cdda-track2-" + std::to_string(::getpid()) + ".wav");
    {
        auto graph = core::MakeCom<mg::CFilterGraph>();
        auto src = core::MakeCom<CCDDASourceFilter>();
        auto writer = core::MakeCom<wexbridge::CWaveWriterFilter>();
        ASSERT_EQ(graph->AddFilter(src.Get(), u"CDDA Source"), S_OK);
        ASSERT_EQ(graph->AddFilter(writer.Get(), u"Wave Writer"), S_OK);
        std::u16string drive(cue.begin(), cue.end());
        src->SetDrive(drive.c_str());
        src->SetTrack(1);
        ASSERT_EQ(writer->SetFileName(wav.u16string().c_str(), nullptr), S_OK);
        ASSERT_EQ(graph->ConnectDirect(Pin(src.Get(), u"Output"), Pin(writer.Get(), u"In"), nullptr), S_OK);
        ComPtr<IMediaControl> control;
        ComPtr<IMediaEvent> events;
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
        ASSERT_EQ(control->Run(), S_OK);
        long code = 0;
        ASSERT_EQ(events->WaitForCompletion(10000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        control->Stop();
    }
    // The header read by Python's wave module; the data equal the track's slice of the .bin.
    std::string info = readertest::Run("python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); print(w.getframerate(), "
                                       "w.getnchannels(), w.getsampwidth(), w.getnframes())\" " +
                                       Quote(wav.string()));
    EXPECT_EQ(info, "44100 2 2 52920\n");
    EXPECT_TRUE(ReadBytes(wav, 44) == ReadBytes(dir / "disc.bin", 150 * 2352ull, 90 * 2352));
    fs::remove(wav);
}

TEST(CDDAPin, MediaTypes) {
    auto src = core::MakeCom<CCDDASourceFilter>();
    ComPtr<IPin> out = Pin(src.Get(), u"Output");
    ComPtr<IEnumMediaTypes> e;
    out->EnumMediaTypes(&e);
    AM_MEDIA_TYPE* mt[2] = {};
    ULONG got = 0;
    e->Next(2, mt, &got);
    ASSERT_EQ(got, 1u);
    mg::CMediaType t(*mt[0]);
    DeleteMediaType(mt[0]);
    auto w = t.GetWaveFormat();
    ASSERT_TRUE(w);
    EXPECT_EQ(t.subtype, GUID_NULL);
    EXPECT_EQ(w->nSamplesPerSec, 44100u);
    EXPECT_EQ(w->nAvgBytesPerSec, 176400u);
    EXPECT_EQ(w->nBlockAlign, 4);
    EXPECT_EQ(out->QueryAccept(&t), S_OK);
    mg::CMediaType other = mg::MakePcmAudioType(48000, 2, 16);
    EXPECT_NE(out->QueryAccept(&other), S_OK);
    ComPtr<ICDDASource> cd;
    EXPECT_EQ(src->QueryInterface(IID_ICDDASource, reinterpret_cast<void**>(&cd)), S_OK);
}

} // namespace
