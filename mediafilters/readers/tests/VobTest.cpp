// The VOB reader: file sets split over several files (made here, lower-case names), the sector
// ranges and their mapping, failures; and a real VIDEO_TS folder and its ISO image compared with
// dd of the same sectors, driven by a title descriptor.
#include "Fixtures.h"
#include "ReaderClasses.h"
#include "VobReader.h"
#include "dvd/TitleInfo.h"
#include "core/Stream.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace readertest;
using readers::CVobReader;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSector = 2048;

// Byte i of the synthetic file set.
BYTE SetByte(std::uint64_t i) { return BYTE((i * 7 + i / 2048 * 13) & 0xFF); }

std::string Expected(std::uint64_t pos, std::uint64_t count) {
    std::string s(count, '\0');
    for (std::uint64_t k = 0; k < count; ++k)
        s[k] = char(SetByte(pos + k));
    return s;
}

// Three VOB files of 5, 3 and 4 sectors plus 100 bytes, named in lower case.
class VobSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vobsetXXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        dir = tmpl;
        fs::create_directories(dir / "video_ts");
        std::uint64_t sizes[] = {5 * kSector, 3 * kSector, 4 * kSector + 100};
        std::uint64_t at = 0;
        for (int n = 1; n <= 3; ++n) {
            std::ofstream f(dir / "video_ts" / ("vts_01_" + std::to_string(n) + ".vob"), std::ios::binary);
            std::string bytes = Expected(at, sizes[n - 1]);
            f.write(bytes.data(), std::streamsize(bytes.size()));
            at += sizes[n - 1];
        }
        total = at;
        reader = core::MakeCom<CVobReader>();
        pattern = (dir / "VIDEO_TS" / "VTS_01_?.VOB").u16string();
        ASSERT_EQ(reader->Load(pattern.c_str(), nullptr), S_OK);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string ReadAt(LONGLONG pos, long count, HRESULT* hr = nullptr) {
        std::string s(std::size_t(count), '\0');
        HRESULT r = reader->SetPointer(pos);
        if (r == S_OK)
            r = reader->Read(reinterpret_cast<BYTE*>(s.data()), count);
        if (hr)
            *hr = r;
        return s;
    }
    fs::path dir;
    std::uint64_t total = 0;
    std::u16string pattern;
    ComPtr<CVobReader> reader;
};

TEST_F(VobSetTest, ReadsWithoutRangesAcrossSectorsAndFiles) {
    LONGLONG size = 0;
    reader->GetSize(&size);
    EXPECT_EQ(std::uint64_t(size), total);
    struct Case {
        LONGLONG pos;
        long count;
    } cases[] = {
        {0, 2048}, {3000, 100}, {1024, 4096}, {4 * 2048 - 10, 2 * 2048 + 20}, {7 * 2048 + 5, 2048 * 4}, {LONGLONG(total) - 100, 100},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        EXPECT_EQ(ReadAt(c.pos, c.count, &hr), Expected(std::uint64_t(c.pos), std::uint64_t(c.count))) << c.pos;
        EXPECT_EQ(hr, S_OK);
    }
    // One byte further than the end fails and reads nothing.
    HRESULT hr = S_OK;
    ReadAt(LONGLONG(total) - 100, 101, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(reader->SetPointer(LONGLONG(total)), S_OK);
    EXPECT_EQ(reader->SetPointer(LONGLONG(total) + 1), S_FALSE);
    EXPECT_EQ(reader->SetPointer(-1), S_FALSE);
}

TEST_F(VobSetTest, RangesMapPositionsAndAReadOverARangeEndGoesOnInTheNextRange) {
    ASSERT_EQ(reader->AddSectorRange(1, 3), S_OK);
    ASSERT_EQ(reader->AddSectorRange(6, 9), S_OK);
    LONGLONG size = 0;
    reader->GetSize(&size);
    EXPECT_EQ(size, 5 * 2048);
    // Stream position 2 x 2048 + 10 is sector 6 + 10 bytes.
    EXPECT_EQ(ReadAt(2 * 2048 + 10, 50), Expected(6 * kSector + 10, 50));
    // From the middle of sector 2 over the end of the first range: sector 6 follows.
    std::string got = ReadAt(2048 + 1000, 3000);
    EXPECT_EQ(got, Expected(2 * kSector + 1000, 1048) + Expected(6 * kSector, 1952));
    // Whole stream in one read.
    EXPECT_EQ(ReadAt(0, 5 * 2048), Expected(kSector, 2 * kSector) + Expected(6 * kSector, 3 * kSector));
    EXPECT_EQ(reader->SetPointer(5 * 2048), S_FALSE);
    HRESULT hr = S_OK;
    ReadAt(4 * 2048, 2049, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    // The pin reads the same stream (IAsyncReader::SyncRead), short only at its end.
    ComPtr<IPin> out;
    ASSERT_EQ(reader->FindPin(u"Output", &out), S_OK);
    ComPtr<IAsyncReader> async;
    ASSERT_EQ(out->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&async)), S_OK);
    std::string buf(3000, '\0');
    ASSERT_EQ(async->SyncRead(2048 + 1000, 3000, reinterpret_cast<BYTE*>(buf.data())), S_OK);
    EXPECT_EQ(buf, got);
    LONGLONG t = 0, a = 0;
    async->Length(&t, &a);
    EXPECT_EQ(t, 5 * 2048);
    EXPECT_EQ(async->SyncRead(4 * 2048, 3000, reinterpret_cast<BYTE*>(buf.data())), S_FALSE);
    reader->ClearSectorRanges();
    reader->GetSize(&size);
    EXPECT_EQ(std::uint64_t(size), total);
}

TEST_F(VobSetTest, RangesAreCheckedAndCapped) {
    EXPECT_EQ(reader->AddSectorRange(3, 3), E_INVALIDARG);
    EXPECT_EQ(reader->AddSectorRange(4, 2), E_INVALIDARG);
    EXPECT_EQ(reader->AddSectorRange(-1, 2), E_INVALIDARG);
    // The set has 12 whole sectors and 100 bytes: a sector not wholly inside cannot be read.
    EXPECT_EQ(reader->AddSectorRange(10, 13), E_INVALIDARG);
    EXPECT_EQ(reader->AddSectorRange(10, 12), S_OK);
    EXPECT_EQ(reader->AddSectorRange(0, 1L << 40), E_INVALIDARG);
    for (int i = 1; i < 999; ++i)
        ASSERT_EQ(reader->AddSectorRange(0, 1), S_OK) << i;
    EXPECT_EQ(reader->AddSectorRange(0, 1), E_OUTOFMEMORY);
}

TEST_F(VobSetTest, AFileThatCannotBeReadFailsTheRead) {
    fs::resize_file(dir / "video_ts" / "vts_01_2.vob", 1000);
    HRESULT hr = S_OK;
    ReadAt(4 * 2048, 4096, &hr);
    EXPECT_EQ(hr, E_FAIL);
    // The first file still reads.
    EXPECT_EQ(ReadAt(0, 4096, &hr), Expected(0, 4096));
    EXPECT_EQ(hr, S_OK);
}

TEST_F(VobSetTest, LoadAndGetCurFile) {
    LPOLESTR name = nullptr;
    AM_MEDIA_TYPE mt{};
    ASSERT_EQ(reader->GetCurFile(&name, &mt), S_OK);
    EXPECT_EQ(std::u16string(name), pattern);
    CoTaskMemFree(name);
    EXPECT_EQ(mt.majortype, MEDIATYPE_Stream);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_MPEG2_PROGRAM);
    EXPECT_TRUE(mt.bTemporalCompression);
    EXPECT_EQ(mt.lSampleSize, 1u);
    FreeMediaType(mt);
    EXPECT_EQ(reader->GetCurFile(nullptr, nullptr), E_POINTER);
    auto other = core::MakeCom<CVobReader>();
    EXPECT_EQ(other->Load((dir / "VIDEO_TS" / "VTS_02_?.VOB").u16string().c_str(), nullptr), E_FAIL);
    ComPtr<IEnumPins> pins;
    other->EnumPins(&pins);
    ComPtr<IPin> p;
    EXPECT_NE(pins->Next(1, &p, nullptr), S_OK); // nothing loaded: no pin
    // A single file without a pattern.
    ASSERT_EQ(other->Load((dir / "video_ts" / "vts_01_2.vob").u16string().c_str(), nullptr), S_OK);
    LONGLONG size = 0;
    other->GetSize(&size);
    EXPECT_EQ(size, 3 * 2048);
}

class VobDiscTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = EnsureFixture("vobdvd", "make-test-vob.sh");
        ASSERT_FALSE(dir.empty()) << "the test DVD could not be made";
    }
    // dd of `count` sectors from `skip` of the first VOB file.
    std::string Dd(std::uint64_t skip, std::uint64_t count) {
        return readertest::Run("dd if=" + Quote((dir / "dvd" / "VIDEO_TS" / "VTS_01_1.VOB").string()) +
                               " bs=2048 skip=" + std::to_string(skip) + " count=" + std::to_string(count) + " 2>/dev/null");
    }
    fs::path dir;
};

TEST_F(VobDiscTest, TwoRangesOfAFolderAndOfItsImageEqualDd) {
    std::uint64_t sectors = fs::file_size(dir / "dvd" / "VIDEO_TS" / "VTS_01_1.VOB") / 2048;
    ASSERT_GT(sectors, 600u);
    for (std::string root : {(dir / "dvd").string(), (dir / "test.iso").string()}) {
        dvd::CTitleInfo title(static_cast<const dvd::CTitleSetInfo*>(nullptr));
        title.vobFilePattern = root + "/VIDEO_TS/VTS_01_?.VOB";
        title.ranges = {{400, 520}, {17, 300}};
        std::string descriptor = title.GetDescriptor();
        dvd::CTitleInfo back(descriptor);
        EXPECT_EQ(back.GetDescriptor(), descriptor);
        ASSERT_EQ(back.ranges.size(), 2u);
        auto reader = core::MakeCom<CVobReader>();
        std::string vob = back.GetVobFile();
        ASSERT_EQ(reader->Load(std::u16string(vob.begin(), vob.end()).c_str(), nullptr), S_OK) << vob;
        for (const auto& r : back.ranges)
            ASSERT_EQ(reader->AddSectorRange(long(r.start), long(r.end)), S_OK);
        LONGLONG size = 0;
        reader->GetSize(&size);
        ASSERT_EQ(size, (120 + 283) * 2048);
        std::string got(std::size_t(size), '\0');
        ASSERT_EQ(reader->SetPointer(0), S_OK);
        ASSERT_EQ(reader->Read(reinterpret_cast<BYTE*>(got.data()), long(size)), S_OK);
        EXPECT_TRUE(got == Dd(400, 120) + Dd(17, 283)) << root;
        // MPEG-2 pack headers begin every sector.
        EXPECT_EQ(got.substr(0, 4), std::string("\x00\x00\x01\xBA", 4));
    }
}

TEST_F(VobDiscTest, PatternWithSpecialCharactersSurvivesTheDescriptor) {
    // A folder named with "&", "=", "%" and a space, as a user's disc copy may be.
    fs::path link = fs::temp_directory_path() / ("vob & co=100% " + std::to_string(::getpid()));
    fs::remove(link);
    fs::create_directory_symlink(dir / "dvd", link);
    dvd::CTitleInfo title(static_cast<const dvd::CTitleSetInfo*>(nullptr));
    title.vobFilePattern = (link / "VIDEO_TS" / "VTS_01_?.VOB").string();
    title.ranges = {{3, 5}};
    dvd::CTitleInfo back(title.GetDescriptor());
    EXPECT_EQ(back.GetVobFile(), title.vobFilePattern);
    auto reader = core::MakeCom<CVobReader>();
    std::u16string pattern = fs::path(back.GetVobFile()).u16string();
    ASSERT_EQ(reader->Load(pattern.c_str(), nullptr), S_OK);
    ASSERT_EQ(reader->AddSectorRange(3, 5), S_OK);
    std::string got(4096, '\0');
    ASSERT_EQ(reader->Read(reinterpret_cast<BYTE*>(got.data()), 4096), S_OK);
    EXPECT_TRUE(got == Dd(3, 2));
    fs::remove(link);
}

} // namespace

namespace {

TEST(ReaderClasses, EachEntryCreatesItsFilter) {
    for (const auto& c : readers::kReaderClasses) {
        ComPtr<IBaseFilter> f;
        ASSERT_EQ(c.create(IID_IBaseFilter, reinterpret_cast<void**>(&f)), S_OK);
        CLSID clsid{};
        f->GetClassID(&clsid);
        EXPECT_EQ(clsid, c.clsid);
        FILTER_INFO info{};
        f->QueryFilterInfo(&info);
        EXPECT_EQ(std::u16string(info.achName), std::u16string(c.filterName));
        if (info.pGraph)
            info.pGraph->Release();
    }
}

} // namespace

#include "DemultiplexerFilter.h"
#include "mediagraph/FilterGraph.h"

namespace {

// Counts the samples it renders.
class CountingRenderer : public mg::CBaseRenderer {
public:
    CountingRenderer() : CBaseRenderer(u"Counter", MakeGuid("7A11C0DE-0004-4000-8000-0000000000A4")) {}
    HRESULT CheckMediaType(const mg::CMediaType&) override { return S_OK; }
    bool UsesClock() override { return false; }
    HRESULT DoRenderSample(IMediaSample*) override {
        ++samples;
        return S_OK;
    }
    std::atomic<long> samples{0};
};

TEST_F(VobDiscTest, ATitleOfTheImageFeedsTheProgramStreamDemultiplexer) {
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(mg::CreateFilterGraph(IID_IGraphBuilder, graph.GetVoidAddress()), S_OK);
    auto reader = core::MakeCom<CVobReader>();
    std::u16string pattern = (dir / "test.iso" / "VIDEO_TS" / "VTS_01_?.VOB").u16string();
    ASSERT_EQ(reader->Load(pattern.c_str(), nullptr), S_OK);
    std::uint64_t sectors = fs::file_size(dir / "dvd" / "VIDEO_TS" / "VTS_01_1.VOB") / 2048;
    ASSERT_EQ(reader->AddSectorRange(0, long(sectors / 2)), S_OK);
    ASSERT_EQ(reader->AddSectorRange(long(sectors / 2), long(sectors)), S_OK);
    auto demux = core::MakeCom<codecs::CDemultiplexerFilter>(codecs::DemuxFamily::ProgramStream);
    auto audio = core::MakeCom<CountingRenderer>();
    graph->AddFilter(reader.Get(), u"Vob Reader");
    graph->AddFilter(demux.Get(), u"MPEG Demultiplexer");
    graph->AddFilter(audio.Get(), u"Counter");
    ComPtr<IPin> out, in, demuxAudio, counterIn;
    reader->FindPin(u"Output", &out);
    demux->FindPin(u"Input", &in);
    ASSERT_EQ(graph->ConnectDirect(out.Get(), in.Get(), nullptr), S_OK);
    ASSERT_EQ(demux->FindPin(u"Audio", &demuxAudio), S_OK);
    audio->FindPin(u"In", &counterIn);
    ASSERT_EQ(graph->ConnectDirect(demuxAudio.Get(), counterIn.Get(), nullptr), S_OK);
    ComPtr<IMediaControl> control = graph.As<IMediaControl>();
    ComPtr<IMediaEvent> events = graph.As<IMediaEvent>();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    EXPECT_EQ(events->WaitForCompletion(10000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    control->Stop();
    EXPECT_GT(audio->samples.load(), 10);
}

} // namespace
