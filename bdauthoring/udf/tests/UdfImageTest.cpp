// The disc image builder against independent readers: udfinfo, libudfread and a Python
// descriptor reader; edge cases of the sector plan, names, time zones, abort and failures.
#include "ImageProbe.h"
#include "TmpDirOverride.h"
#include "ImageStatus.h"
#include "UdfImage.h"
#include "UdfImageBuilder.h"
#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace udfimage;
using namespace udftest;

namespace {

constexpr std::int64_t kClock = 1798803000; // 2027-01-01 11:30:00 UTC

class UdfImage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "udf-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The builder's private temporaries go here, so the tests can see that none stay.
        fs::create_directories(dir + "/tmp");
        tmpDir.Set(dir + "/tmp");
    }
    void TearDown() override {
        tmpDir.Restore();
        fs::remove_all(dir);
    }

    TmpDirOverride tmpDir;

    // A small fake BDMV tree: database files, playlists, clip information and streams.
    void MakeBdmv(bool certificate = true) {
        std::string b = dir + "/BD/BDMV";
        WriteFile(b + "/index.bdmv", 278, 1);
        WriteFile(b + "/MovieObject.bdmv", 5000, 2);
        WriteFile(b + "/PLAYLIST/00000.mpls", 2048, 3);
        WriteFile(b + "/PLAYLIST/00001.mpls", 0, 4);
        WriteFile(b + "/CLIPINF/00000.clpi", 2049, 5);
        WriteFile(b + "/STREAM/00000.m2ts", 65536, 6);
        WriteFile(b + "/STREAM/00001.m2ts", 65537 * 3, 7);
        WriteFile(b + "/BACKUP/index.bdmv", 278, 1);
        fs::create_directories(b + "/AUXDATA");
        fs::create_directories(b + "/JAR");
        if (certificate) {
            WriteFile(dir + "/BD/CERTIFICATE/id.bdmv", 1, 8);
            fs::create_directories(dir + "/BD/CERTIFICATE/BACKUP");
        }
    }

    UdfImageOptions Options() {
        UdfImageOptions o;
        o.clock = [] { return kClock; };
        o.timeZoneMinutes = 0;
        o.onStatus = [this](int c) { statuses.push_back(c); };
        o.onProgress = [this](int p) { progress.push_back(p); };
        o.onLog = [this](std::string_view l) { log += l; };
        return o;
    }

    std::string dir;
    std::vector<int> statuses, progress;
    std::string log;
};

// Where the programs were built (SUITE_BIN_DIR when the test runner sets it).
std::string BinDir() {
    const char* env = std::getenv("SUITE_BIN_DIR");
    return env && *env ? env : BUILD_BIN_DIR;
}

std::vector<std::string> Leftovers(const std::string& folder, const std::string& keep) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != keep && e.path().filename() != "BD" && e.path().filename() != "tmp")
            out.push_back(e.path().filename().string());
    for (auto& e : fs::directory_iterator(folder + "/tmp"))
        out.push_back("tmp/" + e.path().filename().string());
    return out;
}

const QJsonObject* Entry(const QJsonArray& entries, const QString& path, QJsonObject& hold) {
    for (auto v : entries)
        if (v.toObject()["path"].toString() == path) {
            hold = v.toObject();
            return &hold;
        }
    return nullptr;
}

} // namespace

TEST(UdfFields, CrcAndTimestamps) {
    const std::string check = "123456789";
    std::vector<std::uint8_t> bytes(check.begin(), check.end());
    EXPECT_EQ(CUdfImageBuilder::ComputeCrc(bytes.data(), 0, bytes.size()), 0x31C3);
    struct Case { int tz; std::uint16_t typeTz; };
    for (Case c : {Case{60, 0x103C}, Case{-300, 0x1ED4}, Case{0, 0x1000}, Case{330, 0x114A}}) {
        UdfTime t;
        t.tzMinutes = c.tz;
        auto ts = CUdfImageBuilder::MakeTimestamp(t);
        EXPECT_EQ(ts[0] | (ts[1] << 8), c.typeTz) << c.tz;
    }
}

// The extents of a 2,500,000,000-byte real-time file (the whole copy is in the slow tests).
TEST(UdfFields, LargeFileExtents) {
    UdfTime t;
    auto efe = CUdfImageBuilder::WriteExtendedFileEntry(7, 249, 0x1084, 20, 1, 2500000000ull, 1000, t, t, t, t);
    ASSERT_EQ(efe.size(), 2048u);
    bits::BitReader r(efe);
    r.Skip(212);
    ASSERT_EQ(r.LE32(), 3u * 16);
    const std::uint32_t lengths[] = {1073676288, 1073676288, 352647424};
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(r.LE32(), lengths[k]);
        EXPECT_EQ(r.LE32(), 1000 + 524256 * k);
        EXPECT_EQ(r.LE16(), 0); // the physical partition
        r.Skip(6);
    }
    // Sizes no single entry can describe are refused rather than written past the sector.
    EXPECT_THROW(CUdfImageBuilder::WriteExtendedFileEntry(7, 5, 0x1084, 20, 1, 200ull << 30, 1000, t, t, t, t),
                 std::length_error);
}

TEST_F(UdfImage, BdmvTreeReadByIndependentTools) {
    MakeBdmv();
    const std::string image = dir + "/disc.iso";
    UdfImageResult r = BuildUdfImage(dir + "/BD", image, Options());
    ASSERT_EQ(r.status, kStatusImageBuilt) << log;
    EXPECT_EQ(statuses, (std::vector<int>{8001, 8011, 8000, 8012, 8015}));
    EXPECT_EQ(log, "\tImage file build is selected - Code 8001\r\n"
                   "\tImage file to be built in compliance with UDF 2.50 - Code 8011\r\n"
                   "\tDisc image creation starts ... - Code 8000\r\n"
                   "\tBuilding image is in process ... - Code 8012\r\n"
                   "\tImage file has been built - Code 8015\r\n");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(Leftovers(dir, "disc.iso").empty());

    auto info = UdfInfo(image);
    EXPECT_EQ(info["udfrev"], "2.50");
    EXPECT_EQ(info["label"], "THIS IS MY TITLE");
    EXPECT_EQ(info["lvid"], "THIS IS MY TITLE");
    EXPECT_EQ(info["fsid"], "THIS IS MY TITLE");
    EXPECT_EQ(info["integrity"], "closed");
    EXPECT_EQ(info["accesstype"], "readonly");
    auto expected = WalkFolders({{"BDMV", dir + "/BD/BDMV"}, {"CERTIFICATE", dir + "/BD/CERTIFICATE"}});
    const auto dirs = 1 + std::count_if(expected.begin(), expected.end(), [](auto& kv) { return kv.second.sha256 == "dir"; });
    EXPECT_EQ(info["numfiles"], std::to_string(expected.size() + 1 - dirs));
    EXPECT_EQ(info["numdirs"], std::to_string(dirs));
    const std::string layout = info["layout"];
    EXPECT_NE(layout.find("start=16, blocks=3, type=VRS"), std::string::npos) << layout;
    EXPECT_NE(layout.find("start=32, blocks=16, type=MVDS"), std::string::npos);
    EXPECT_NE(layout.find("start=64, blocks=1, type=LVID"), std::string::npos);
    EXPECT_NE(layout.find("start=256, blocks=1, type=ANCHOR"), std::string::npos);
    const auto sectors = fs::file_size(image) / 2048;
    EXPECT_NE(layout.find("start=" + std::to_string(sectors - 1) + ", blocks=1, type=ANCHOR"), std::string::npos);
    EXPECT_NE(layout.find("type=RVDS"), std::string::npos);

    QJsonObject c = CheckImage(image);
    EXPECT_TRUE(c["errors"].toArray().isEmpty()) << QJsonDocument(c["errors"].toArray()).toJson().toStdString();
    const int d = c["meta_blocks"].toInt();
    EXPECT_EQ(c["size_table"].toArray()[0].toInt(), c["plen"].toInt());
    EXPECT_EQ(c["size_table"].toArray()[1].toInt(), d);
    EXPECT_EQ(c["rvds"].toInt(), int(sectors) - 22);
    EXPECT_EQ(c["numdirs"].toInt(), dirs);
    EXPECT_EQ(WalkWithUdfread(image), expected);

    // A third reader: udfclient copies both folders out of the image.
    const std::string volume = info["fullvsid"] + ":" + info["vid"] + ":" + info["lvid"] + ":" + info["fsid"];
    fs::create_directories(dir + "/fetched");
    const std::string script = "lcd " + dir + "/fetched\ncd \"" + volume + "\"\nmget BDMV CERTIFICATE\nquit\n";
    udftest::Run("printf '%s' " + ShellQuote(script) + " | udfclient -b 2048 " + ShellQuote(image) + " >/dev/null 2>&1");
    EXPECT_EQ(WalkFolders({{"BDMV", dir + "/fetched/BDMV"}, {"CERTIFICATE", dir + "/fetched/CERTIFICATE"}}), expected);
    fs::remove_all(dir + "/fetched");

    QJsonObject e;
    ASSERT_TRUE(Entry(c["entries"].toArray(), "/BDMV/STREAM/00000.m2ts", e));
    EXPECT_EQ(e["type"].toInt(), 249);
    ASSERT_TRUE(Entry(c["entries"].toArray(), "/BDMV/index.bdmv", e));
    EXPECT_EQ(e["type"].toInt(), 5);
    ASSERT_TRUE(Entry(c["entries"].toArray(), "/", e));
    EXPECT_EQ(e["link"].toInt(), 3);
}

TEST_F(UdfImage, LabelAndStatusFromTheDriver) {
    MakeBdmv();
    const std::string image = dir + "/out/movie.iso";
    fs::create_directories(dir + "/out");
    int rc = -1;
    std::string out = udftest::Run(BinDir() + "/oltaric-image " + ShellQuote(dir + "/BD") + " " +
                              ShellQuote(image) + " --label 'SUMMER 2026'",
                          &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("status 8015 Image file has been built"), std::string::npos) << out;
    EXPECT_NE(out.find("progress 100%"), std::string::npos) << out;
    auto info = UdfInfo(image);
    EXPECT_EQ(info["label"], "SUMMER 2026");
    EXPECT_EQ(info["fsid"], "SUMMER 2026");
    std::ifstream logFile(dir + "/out/LogFile.txt", std::ios::binary);
    std::string logText((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_NE(logText.find("\tImage file has been built - Code 8015\r\n"), std::string::npos);

    // A folder without BDMV gives no file entries: the build fails and says why.
    fs::create_directories(dir + "/empty");
    out = udftest::Run(BinDir() + "/oltaric-image " + ShellQuote(dir + "/empty") + " " +
                  ShellQuote(dir + "/out/none.iso"),
              &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("status 8094 [ERR] No file entry being made"), std::string::npos) << out;
    EXPECT_NE(out.find("status 8800 Process fails"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir + "/out/none.iso"));
}

// Sector plan edge cases: entry files of 3, 31 and 32 blocks, and a mirror entry whose next
// sector is already on a 32-sector boundary.
TEST_F(UdfImage, SectorPlanEdges) {
    struct Case {
        const char* what;
        int files;           // files in BDMV (0: the root holds one file)
        std::uint64_t size;  // bytes of each file
        int E, d;
        bool mirrorAdjacent;
    };
    const Case cases[] = {
        {"entry file of 3 blocks", 0, 5000, 3, 32, false},
        {"entry file of 31 blocks", 27, 100, 31, 32, false},
        {"entry file of 32 blocks", 28, 100, 32, 64, false},
        {"M + 1 already a multiple of 32", 0, 31 * 2048, 3, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir + "/case");
        std::vector<std::string> folders;
        std::map<std::string, std::string> children;
        if (c.files == 0) {
            WriteFile(dir + "/case/only.bin", c.size, 9);
            folders = {dir + "/case/only.bin"};
            children = {{"only.bin", folders[0]}};
        } else {
            for (int i = 0; i < c.files; ++i)
                WriteFile(dir + "/case/BDMV/f" + std::to_string(100 + i), c.size, unsigned(i));
            folders = {dir + "/case/BDMV", dir + "/case/CERTIFICATE"};
            children = {{"BDMV", folders[0]}};
        }
        CUdfImageBuilder builder(Options());
        const std::string image = dir + "/case.iso";
        ASSERT_EQ(builder.Build(folders, image, 1), 0);
        QJsonObject r = CheckImage(image);
        EXPECT_TRUE(r["errors"].toArray().isEmpty());
        const std::uint64_t f = 320 + c.d;
        const std::uint64_t D = std::uint64_t(c.files ? c.files : 1) * ((c.size + 2047) / 2048);
        const std::uint64_t M = f + D;
        const std::uint64_t R = (M + 1 + 31) / 32 * 32;
        EXPECT_EQ(R == M + 1, c.mirrorAdjacent);
        EXPECT_EQ(r["meta_blocks"].toInt(), c.d);
        EXPECT_EQ(r["mirror_file"].toInt(), int(M - 288));
        EXPECT_EQ(r["mirror_start"].toInt(), int(R));
        EXPECT_EQ(r["sectors"].toInt(), int(R + c.d + 22));
        EXPECT_EQ(r["size_table"].toArray()[1].toInt(), c.d);
        // The first file's data begin at f; the entry file holds E blocks of tree.
        int firstData = 1 << 30, lastBlock = 0;
        for (auto v : r["entries"].toArray()) {
            QJsonObject e = v.toObject();
            lastBlock = std::max(lastBlock, e["block"].toInt());
            if (e["type"].toInt() == 5 && !e["ads"].toArray().isEmpty())
                firstData = std::min(firstData, e["ads"].toArray()[0].toArray()[1].toInt() + 288);
        }
        EXPECT_EQ(firstData, int(f));
        EXPECT_EQ(lastBlock, c.E);
        EXPECT_EQ(WalkWithUdfread(image), WalkFolders(children));
    }
}

TEST_F(UdfImage, ZeroByteFileWithoutCertificate) {
    WriteFile(dir + "/BD/BDMV/index.bdmv", 300, 1);
    WriteFile(dir + "/BD/BDMV/empty.bdmv", 0, 2);
    ASSERT_EQ(BuildUdfImage(dir + "/BD", dir + "/z.iso", Options()).status, kStatusImageBuilt);
    QJsonObject r = CheckImage(dir + "/z.iso");
    EXPECT_TRUE(r["errors"].toArray().isEmpty());
    QJsonObject e;
    ASSERT_TRUE(Entry(r["entries"].toArray(), "/", e));
    EXPECT_EQ(e["link"].toInt(), 2);
    ASSERT_TRUE(Entry(r["entries"].toArray(), "/BDMV/empty.bdmv", e));
    EXPECT_EQ(e["size"].toInt(), 0);
    EXPECT_TRUE(e["ads"].toArray().isEmpty());
    EXPECT_EQ(UdfInfo(dir + "/z.iso")["numdirs"], "2");
    EXPECT_EQ(WalkWithUdfread(dir + "/z.iso"), WalkFolders({{"BDMV", dir + "/BD/BDMV"}}));
}

TEST_F(UdfImage, IdentifiersEndingOnABlockBoundary) {
    // Parent entry 40 bytes; a name of n characters takes 39 + n rounded up to 4.
    // 4 names of 10 characters (52 bytes) and 45 of one character (40 bytes) fill 2,048 bytes.
    const std::string stream = dir + "/BD/BDMV/STREAM";
    for (int i = 0; i < 4; ++i)
        WriteFile(stream + "/0000" + std::to_string(i) + ".m2ts", 3000 + i, unsigned(i));
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
    for (int i = 0; i < 45; ++i)
        WriteFile(stream + "/" + letters.substr(std::size_t(i), 1), 10 + std::uint64_t(i), unsigned(50 + i));
    WriteFile(dir + "/BD/BDMV/index.bdmv", 300, 1);
    ASSERT_EQ(BuildUdfImage(dir + "/BD", dir + "/b.iso", Options()).status, kStatusImageBuilt);
    QJsonObject r = CheckImage(dir + "/b.iso");
    EXPECT_TRUE(r["errors"].toArray().isEmpty());
    QJsonObject e;
    ASSERT_TRUE(Entry(r["entries"].toArray(), "/BDMV/STREAM", e));
    EXPECT_EQ(e["size"].toInt(), 2048);
    const int firstIdBlock = e["ads"].toArray()[0].toArray()[1].toInt();
    int firstChild = 1 << 30;
    for (auto v : r["entries"].toArray())
        if (v.toObject()["path"].toString().startsWith("/BDMV/STREAM/"))
            firstChild = std::min(firstChild, v.toObject()["block"].toInt());
    EXPECT_EQ(firstChild, firstIdBlock + 1);
    EXPECT_EQ(WalkWithUdfread(dir + "/b.iso"), WalkFolders({{"BDMV", dir + "/BD/BDMV"}}));
}

TEST_F(UdfImage, TimeZonesAndRepeatableBytes) {
    MakeBdmv();
    struct Case { int tz; int typeTz; int day, hour, minute; };
    // kClock is 2027-01-01 11:30 UTC.
    const Case cases[] = {{60, 0x103C, 1, 12, 30}, {-300, 0x1ED4, 1, 6, 30}, {780, 0x130C, 2, 0, 30}, {-720, 0x1D30, 31, 23, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        UdfImageOptions o = Options();
        o.timeZoneMinutes = c.tz;
        const std::string image = dir + "/tz.iso";
        ASSERT_EQ(BuildUdfImage(dir + "/BD", image, o).status, kStatusImageBuilt);
        QJsonObject t = CheckImage(image)["pvd_time"].toObject();
        EXPECT_EQ(t["typetz"].toInt(), c.typeTz);
        EXPECT_EQ(t["day"].toInt(), c.day);
        EXPECT_EQ(t["hour"].toInt(), c.hour);
        EXPECT_EQ(t["minute"].toInt(), c.minute);
    }
    // Same tree, same clock and file times: the same bytes. The tree is listed before any time
    // is set, since listing a folder afterwards would give it a new access time.
    const std::vector<fs::path> entries(fs::recursive_directory_iterator(dir + "/BD"), {});
    auto setTimes = [&] {
        for (const fs::path& e : entries) {
            struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
            ::utimensat(AT_FDCWD, e.c_str(), times, 0);
        }
    };
    setTimes();
    ASSERT_EQ(BuildUdfImage(dir + "/BD", dir + "/a.iso", Options()).status, kStatusImageBuilt);
    setTimes();
    ASSERT_EQ(BuildUdfImage(dir + "/BD", dir + "/b.iso", Options()).status, kStatusImageBuilt);
    int rc = -1;
    udftest::Run("cmp -s " + ShellQuote(dir + "/a.iso") + " " + ShellQuote(dir + "/b.iso"), &rc);
    EXPECT_EQ(rc, 0);
}

TEST_F(UdfImage, AbortDuringCopyLeavesNoImage) {
    MakeBdmv();
    WriteFile(dir + "/BD/BDMV/STREAM/00002.m2ts", 4 << 20, 11);
    std::atomic<int> abort{0};
    UdfImageOptions o = Options();
    o.abortFlag = &abort;
    o.onProgress = [&](int p) {
        progress.push_back(p);
        EXPECT_FALSE(fs::is_empty(dir + "/tmp")); // the entry file is in the private folder
        abort.store(1);
    };
    UdfImageResult r = BuildUdfImage(dir + "/BD", dir + "/cut.iso", o);
    EXPECT_EQ(r.status, kStatusTerminated);
    EXPECT_EQ(statuses.back(), 8900);
    EXPECT_NE(log.find("\tProcess has been terminated by user - Code 8900\r\n"), std::string::npos);
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_FALSE(fs::exists(dir + "/cut.iso"));
    EXPECT_TRUE(Leftovers(dir, "").empty());
}

TEST_F(UdfImage, LongNames) {
    struct Case { std::size_t length; int status; };
    for (Case c : {Case{254, kStatusImageBuilt}, Case{255, kStatusProcessFails}}) {
        SCOPED_TRACE(c.length);
        fs::remove_all(dir + "/BD");
        log.clear();
        WriteFile(dir + "/BD/BDMV/index.bdmv", 100, 1);
        WriteFile(dir + "/BD/BDMV/META/" + std::string(c.length, 'n'), 100, 2);
        UdfImageResult r = BuildUdfImage(dir + "/BD", dir + "/long.iso", Options());
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(Leftovers(dir, "long.iso").empty());
        if (c.status == kStatusImageBuilt) {
            EXPECT_EQ(WalkWithUdfread(dir + "/long.iso"), WalkFolders({{"BDMV", dir + "/BD/BDMV"}}));
        } else {
            EXPECT_EQ(r.detail, kStatusNameTooLong);
            EXPECT_NE(log.find("\t[ERR] File name is too long for the disc image - Code 8098\r\n"), std::string::npos);
            EXPECT_NE(log.find("\tProcess fails - Code 8800\r\n"), std::string::npos);
        }
        fs::remove(dir + "/long.iso");
    }
}

TEST_F(UdfImage, NamesBeyondAscii) {
    // 8-bit names stay one byte a character; others become UTF-16 (two bytes a character).
    struct Case { std::string name; std::size_t chars; int status; };
    const Case cases[] = {
        {"Caf\xC3\xA9 cr\xC3\xA8me.txt", 15, kStatusImageBuilt},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", 7, kStatusImageBuilt},
        {std::string(84, 'a') + "\xE6\x97\xA5" + std::string(42, 'b'), 127, kStatusImageBuilt},
        {std::string(85, 'a') + "\xE6\x97\xA5" + std::string(42, 'b'), 128, kStatusProcessFails},
        {std::string(254, 'x').replace(0, 2, "\xC3\xA9"), 253, kStatusImageBuilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        fs::remove_all(dir + "/BD");
        WriteFile(dir + "/BD/BDMV/index.bdmv", 100, 1);
        WriteFile(dir + "/BD/BDMV/META/" + c.name, 100, 2);
        UdfImageResult r = BuildUdfImage(dir + "/BD", dir + "/n.iso", Options());
        ASSERT_EQ(r.status, c.status);
        if (c.status == kStatusImageBuilt)
            EXPECT_EQ(WalkWithUdfread(dir + "/n.iso"), WalkFolders({{"BDMV", dir + "/BD/BDMV"}}));
        else
            EXPECT_EQ(r.detail, kStatusNameTooLong);
        fs::remove(dir + "/n.iso");
    }
}

void SaveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A minimal playable database: index.bdmv with first play, top menu and one HDMV title, and a
// MovieObject.bdmv with two objects; libbluray reads it from the folder and from the image.
void WriteMinimalDatabase(const std::string& bdmv) {
    auto object = [](bits::BitWriter& w, std::uint16_t ref) {
        w.U32(1u << 30); // HDMV object
        w.U16(0);
        w.U16(ref);
        w.U32(0);
    };
    bits::BitWriter index;
    index.Text("INDX0200");
    index.U32(40 + 4 + 34); // indexes start
    index.U32(0);           // no extension data
    index.Fill(24);
    index.U32(34);
    index.Fill(34); // application info
    index.U32(12 + 12 + 2 + 12);
    object(index, 0); // first play
    object(index, 0); // top menu
    index.U16(1);
    object(index, 1);
    bits::BitWriter mobj;
    mobj.Text("MOBJ0200");
    mobj.U32(0);
    mobj.Fill(28);
    mobj.U32(4 + 2 + 2 * (4 + 12));
    mobj.U32(0);
    mobj.U16(2);
    for (int i = 0; i < 2; ++i) {
        mobj.U16(0x8000); // resume intention
        mobj.U16(1);      // one command: jump to title 1
        mobj.U32(0x50000001);
        mobj.U32(0);
        mobj.U32(0);
    }
    for (const char* sub : {"", "/BACKUP"}) {
        fs::create_directories(bdmv + sub);
        SaveBytes(bdmv + sub + "/index.bdmv", index.Data());
        SaveBytes(bdmv + sub + "/MovieObject.bdmv", mobj.Data());
    }
    fs::create_directories(bdmv + "/PLAYLIST");
    fs::create_directories(bdmv + "/CLIPINF");
    fs::create_directories(bdmv + "/STREAM");
}

TEST_F(UdfImage, BdInfoReadsImageAsFolder) {
    WriteMinimalDatabase(dir + "/BD/BDMV");
    UdfImageOptions o = Options();
    o.label = "HOLIDAYS";
    ASSERT_EQ(BuildUdfImage(dir + "/BD", dir + "/bd.iso", o).status, kStatusImageBuilt);
    int rcFolder = -1, rcImage = -1;
    std::string folder = udftest::Run("bd_info " + ShellQuote(dir + "/BD") + " 2>&1", &rcFolder);
    std::string image = udftest::Run("bd_info " + ShellQuote(dir + "/bd.iso") + " 2>&1", &rcImage);
    EXPECT_EQ(rcFolder, 0) << folder;
    EXPECT_EQ(rcImage, 0) << image;
    EXPECT_NE(folder.find("HDMV titles         : 1"), std::string::npos) << folder;
    // The image adds its volume identifier; everything else is the same.
    const std::string volume = "Volume Identifier   : HOLIDAYS\n";
    auto at = image.find(volume);
    ASSERT_NE(at, std::string::npos) << image;
    EXPECT_EQ(image.erase(at, volume.size()), folder);
}

TEST_F(UdfImage, FailedWriteLeavesNoImage) {
    MakeBdmv();
    WriteFile(dir + "/BD/BDMV/STREAM/00002.m2ts", 2 << 20, 12);
    // Files may not grow past 1 MB: the data copy fails part way.
    int rc = -1;
    std::string out = udftest::Run("sh -c \"trap '' XFSZ; ulimit -f 2048; exec " + BinDir() + "/oltaric-image " +
                                       ShellQuote(dir + "/BD") + " " + ShellQuote(dir + "/full.iso") + "\" 2>&1",
                                   &rc);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("status 8096 [ERR] Incorrect block size"), std::string::npos) << out;
    EXPECT_NE(out.find("status 8800 Process fails"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir + "/full.iso"));
    EXPECT_EQ(Leftovers(dir, "LogFile.txt"), std::vector<std::string>{});
}

TEST_F(UdfImage, UnwritableTargetFails) {
    MakeBdmv();
    UdfImageResult r = BuildUdfImage(dir + "/BD", dir + "/missing/x.iso", Options());
    EXPECT_EQ(r.status, kStatusProcessFails);
    EXPECT_NE(r.systemError, 0);
}
