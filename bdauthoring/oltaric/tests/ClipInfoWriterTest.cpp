// Clip information files read back by libbluray (bdcheck): every field, and the entry points as
// libbluray rebuilds them from the coarse and fine tables.
#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipInfoWriter.h"
#include "DatabaseBuffer.h"
#include "EntryPointFile.h"
#include "NavigationFilesAuthor.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

using namespace oltaric;

namespace {

std::unique_ptr<ClipInfoRecord> MovieRecord() {
    auto r = std::make_unique<ClipInfoRecord>();
    r->TsRecordingRate = 6000000;
    r->SourcePacketCount = 400000;
    r->ApplicationType = 1;
    r->EpStreamType = 1;
    r->PresentationStartTime = 1048560;
    r->PresentationEndTime = 1048560 + 90000 * 60;
    r->VideoCount = 1;
    r->AudioCount = 1;
    r->PgCount = 1;
    r->StreamTotal = 3;
    ClipStreamSlot& v = r->StreamSlot[kSlotVideo];
    v.Pid = 0x1011;
    v.CodingType = 0x02;
    v.VideoFormat = 4;
    v.FrameRate = 3;
    v.AspectRatio = 3;
    ClipStreamSlot& a = r->StreamSlot[kSlotAudio];
    a.Pid = 0x1100;
    a.CodingType = 0x80;
    a.AudioPresentationType = 3;
    a.SamplingFrequency = 1;
    a.AudioLanguage = 0x00656E67; // eng
    ClipStreamSlot& g = r->StreamSlot[kSlotPg];
    g.Pid = 0x1200;
    g.CodingType = 0x90;
    g.PgLanguage = 0x00737061; // spa
    return r;
}

std::string WriteAndRead(const testutil::TempDir& dir, CClipInfoWriter& w) {
    std::vector<std::uint8_t> buffer(kClipInfoBufferSize, 0);
    std::uint32_t n = w.Write(buffer);
    EXPECT_GT(n, 0u);
    std::string path = dir / "00000.clpi";
    EXPECT_TRUE(WriteWholeFile(path, std::span(buffer).first(n)));
    return testutil::Run(testutil::BinDir() + "/bdcheck clpi " + path).text;
}

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

} // namespace

TEST(ClipInfoWriter, LibblurayReadsEveryField) {
    testutil::TempDir dir;
    auto rec = MovieRecord();
    EntryPointBuffers ep;
    ep.AddEntry(1048560, 4, 1);
    ep.BuildCoarseTable();
    CClipInfoWriter w;
    w.m_pRecord = rec.get();
    w.SetEntryPoints(ep);
    std::string out = WriteAndRead(dir, w);
    for (const char* line : {"application_type=1", "clip_stream_type=1", "ts_recording_rate=6000000",
                             "num_source_packets=400000", "ts_type.format_id=HDMV", "num_atc_seq=1", "num_stc_seq=1",
                             "pcr_pid=0x1001", "start_time=524280", "end_time=3224280", "program_map_pid=0x0100",
                             "num_streams=3",
                             "stream[0] pid=0x1011 coding_type=0x02 format=4 rate=3 aspect=3 oc=0 char_code=0 lang=",
                             "stream[1] pid=0x1100 coding_type=0x80 format=3 rate=1 aspect=0 oc=0 char_code=0 lang=eng",
                             "stream[2] pid=0x1200 coding_type=0x90 format=0 rate=0 aspect=0 oc=0 char_code=0 lang=spa",
                             "cpi_type=1", "ep_pid=0x1011", "ep_stream_type=1", "num_ep_coarse=1", "num_ep_fine=1",
                             "ep[0] pts=1048064 spn=4 i_end=1"})
        EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
}

TEST(ClipInfoWriter, EntryPointsSurviveThePacketAndTimeBoundaries) {
    testutil::TempDir dir;
    auto rec = MovieRecord();
    // SPN steps across 2^17 without the 17-bit fine value wrapping, and PTS steps across 2^19
    // without the SPN changing its upper bits.
    const std::uint32_t pts[] = {1048560, 1050000, 1100000, 1200000, 1600000, 1700000, 2000000, 90000000};
    const std::uint32_t spn[] = {4, 1000, 136072, 140000, 200000, 262144 + 50000, 262144 + 60000, 9000000};
    EntryPointBuffers ep;
    for (std::size_t i = 0; i < std::size(pts); ++i)
        ep.AddEntry(pts[i], spn[i], 2);
    ep.BuildCoarseTable();
    CClipInfoWriter w;
    w.m_pRecord = rec.get();
    w.SetEntryPoints(ep);
    std::string out = WriteAndRead(dir, w);
    for (std::size_t i = 0; i < std::size(pts); ++i) {
        std::ostringstream line;
        line << "ep[" << i << "] pts=" << (pts[i] & ~0x1FFu) << " spn=" << spn[i] << " i_end=2";
        EXPECT_TRUE(Has(out, line.str())) << line.str() << "\n" << out;
    }
}

TEST(ClipInfoWriter, TextSubtitleClipHasFontsAndUnhalvedTimes) {
    testutil::TempDir dir;
    auto rec = std::make_unique<ClipInfoRecord>();
    rec->ApplicationType = 6;
    rec->EpStreamType = 7;
    rec->FontCount = 2;
    rec->PresentationStartTime = 1000;
    rec->PresentationEndTime = 5000;
    rec->TextStCount = 1;
    rec->StreamTotal = 1;
    rec->StreamSlot[kSlotTextSt].Pid = 0x1800;
    rec->StreamSlot[kSlotTextSt].CodingType = 0x92;
    rec->StreamSlot[kSlotTextSt].TextCharacterCode = 1;
    rec->StreamSlot[kSlotTextSt].TextLanguage = 0x00656E67;
    CClipInfoWriter w;
    w.m_pRecord = rec.get();
    std::string out = WriteAndRead(dir, w);
    for (const char* line : {"application_type=6", "font_count=2", "font[0]=00000", "font[1]=00001", "start_time=1000",
                             "end_time=5000",
                             "stream[0] pid=0x1800 coding_type=0x92 format=0 rate=0 aspect=0 oc=0 char_code=1 lang=eng",
                             "cpi_type=0"})
        EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
}

TEST(ClipInfoWriter, NoEntryPointsGiveAnEmptyCpiBlock) {
    auto rec = MovieRecord();
    CClipInfoWriter w;
    w.m_pRecord = rec.get();
    std::vector<std::uint8_t> buffer(kClipInfoBufferSize, 0);
    std::uint32_t n = w.Write(buffer);
    ASSERT_GT(n, 20u);
    std::uint32_t cpi = std::uint32_t(buffer[16]) << 24 | buffer[17] << 16 | buffer[18] << 8 | buffer[19];
    EXPECT_EQ(cpi + 4, n);
    EXPECT_EQ(buffer[cpi] | buffer[cpi + 1] | buffer[cpi + 2] | buffer[cpi + 3], 0);
}

TEST(ClipInfoWriter, FullEntryPointMapFitsItsBufferAndNeverOverrunsASmallerOne) {
    auto rec = MovieRecord();
    EntryPointBuffers ep;
    for (std::uint32_t i = 0; i < MAX_EP_FINE + 1; ++i)
        ep.AddEntry(1048560, i * 131072u, 0); // every entry opens a coarse entry until the table is full
    ASSERT_EQ(ep.EntryCount, MAX_EP_FINE);
    ep.BuildCoarseTable();
    ASSERT_EQ(ep.CoarseCount, MAX_EP_COARSE);
    CClipInfoWriter w;
    w.m_pRecord = rec.get();
    w.SetEntryPoints(ep);
    std::vector<std::uint8_t> big(kClipInfoBufferSize, 0);
    std::uint32_t n = w.Write(big);
    EXPECT_GT(n, 900000u);
    EXPECT_LE(n, kClipInfoBufferSize);
    std::vector<std::uint8_t> small(kDatabaseBufferSize + 16, 0xA5);
    EXPECT_EQ(w.Write(std::span(small).first(kDatabaseBufferSize)), 0u);
    EXPECT_EQ(small[kDatabaseBufferSize], 0xA5);
}

TEST(EntryPointFile, WritesKindAndStampsAndReadsBackWithoutAPartialValue) {
    testutil::TempDir dir;
    const std::uint32_t pts[] = {1048560, 1052160, 0xFFFFFFFF};
    std::string path = EntryPointFilePath(dir.Path(), 3);
    EXPECT_EQ(path, dir / "00003.EP");
    ASSERT_TRUE(WriteEntryPointFile(path, kEpKindMpeg2, pts, 3));
    std::string bytes = testutil::ReadFile(path);
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(std::uint8_t(bytes[0]), 2);
    EXPECT_EQ(std::uint8_t(bytes[1]), 0xF0); // 1048560 little-endian
    testutil::WriteFile(path, bytes + "\x01\x02");
    std::uint8_t kind = 0;
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(ReadEntryPointFile(path, kind, back));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(back, std::vector<std::uint32_t>(std::begin(pts), std::end(pts)));
}

// An oversized .EP file (damaged, or not ours) gives at most the map's capacity of entry points.
TEST(EntryPointFile, ParsingStopsAtTheMapCapacity) {
    const struct {
        std::size_t size;
        std::size_t entries;
    } cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 1}, {MaxEntryPointFileSize(), MAX_EP_FINE},
                 {MaxEntryPointFileSize() + 4000, MAX_EP_FINE}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(c.size, 0x11);
        std::uint8_t kind = 9;
        std::vector<std::uint32_t> pts{7};
        ParseEntryPoints(bytes, kind, pts);
        EXPECT_EQ(pts.size(), c.entries) << c.size;
        EXPECT_EQ(kind, c.size ? 0x11 : 0) << c.size;
    }
    testutil::TempDir dir;
    std::string path = EntryPointFilePath(dir.Path(), 1);
    testutil::WriteFile(path, std::string(MaxEntryPointFileSize() + 40000, '\x02'));
    std::uint8_t kind = 0;
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(ReadEntryPointFile(path, kind, back));
    EXPECT_EQ(back.size(), std::size_t(MAX_EP_FINE));
    EXPECT_EQ(back.back(), 0x02020202u);
}

TEST(ClipInfoFiles, BothCopiesWithTheirStatusLines) {
    testutil::TempDir dir;
    ASSERT_EQ(CreateBDFolderTree(dir.Path(), false), 0);
    LogFile log;
    ASSERT_TRUE(log.Open(dir / "LogFile.txt"));
    CWorker builder;
    builder.m_pLog = &log;
    auto rec = MovieRecord();
    EntryPointBuffers ep;
    ep.AddEntry(1048560, 4, 1);
    ep.BuildCoarseTable();
    ASSERT_EQ(WriteClipInformationFiles(builder, dir.Path(), 12, *rec, ep), 0);
    log.Close();
    EXPECT_EQ(testutil::ReadFile(dir / "LogFile.txt"),
              "\tBuilding Clip Information file starts ... - Code 1031\r\n"
              "\tBuilding Clip Information file is completed - Code 1035\r\n");
    std::string main = testutil::ReadFile(dir / "BDMV/CLIPINF/00012.clpi");
    EXPECT_FALSE(main.empty());
    EXPECT_EQ(main, testutil::ReadFile(dir / "BDMV/BACKUP/CLIPINF/00012.clpi"));
    EXPECT_NE(testutil::Run(testutil::BinDir() + "/bdcheck clpi " + (dir / "BDMV/CLIPINF/00012.clpi")).text.find(
                  "num_ep_fine=1\n"),
              std::string::npos);
}
