// Disc files over a folder and over a UDF image made with genisoimage: case-insensitive lookup,
// listing, positioned reads, sizes, and resolving "<disc>/<path>" strings.
#include "discfiles/DiscFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = std::uint8_t((i * 131 + seed * 7 + i / 2048) & 0xFF);
    return v;
}

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& data) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class DiscFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/discfilesXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // A disc copied with lower-case names, and the same tree as an upper-case UDF image.
        WriteFile(dir_ / "lower/video_ts/vts_01_0.ifo", Pattern(5000, 1));
        WriteFile(dir_ / "lower/video_ts/vts_01_1.vob", Pattern(3 * 2048 + 7, 2));
        WriteFile(dir_ / "tree/VIDEO_TS/VTS_01_0.IFO", Pattern(5000, 1));
        WriteFile(dir_ / "tree/VIDEO_TS/VTS_01_1.VOB", Pattern(3 * 2048 + 7, 2));
        WriteFile(dir_ / "tree/Extra/Notes.txt", Pattern(10, 3));
        iso_ = (dir_ / "disc.iso").string();
        std::string cmd = "genisoimage -quiet -udf -V TESTLBL -o '" + iso_ + "' '" + (dir_ / "tree").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string iso_;
};

// The same checks over both kinds of disc.
void CheckDisc(discfiles::IDiscFileSystem& disc) {
    SCOPED_TRACE(disc.Id());
    EXPECT_TRUE(disc.Exists("VIDEO_TS/VTS_01_0.IFO"));
    EXPECT_TRUE(disc.Exists("/video_ts/Vts_01_1.Vob"));
    EXPECT_TRUE(disc.Exists("VIDEO_TS\\VTS_01_1.VOB"));
    EXPECT_FALSE(disc.Exists("VIDEO_TS"));              // a folder is not a file
    EXPECT_FALSE(disc.Exists("VIDEO_TS/VTS_02_0.IFO")); // missing
    EXPECT_FALSE(disc.Exists("VIDEO_TS/../VIDEO_TS/VTS_01_0.IFO"));

    auto entries = disc.List("video_ts");
    ASSERT_EQ(entries.size(), 2u);
    std::uint64_t total = 0;
    for (const auto& e : entries) {
        EXPECT_FALSE(e.isFolder);
        total += e.size;
    }
    EXPECT_EQ(total, 5000u + 3 * 2048 + 7);
    EXPECT_TRUE(disc.List("NO_SUCH").empty());

    auto file = disc.Open("VIDEO_TS/VTS_01_1.VOB");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 3u * 2048 + 7);
    auto expected = Pattern(3 * 2048 + 7, 2);
    struct Case {
        std::uint64_t offset;
        std::size_t size;
        std::size_t got;
    };
    for (Case c : {Case{0, 2048, 2048}, Case{3000, 100, 100}, Case{1024, 4096, 4096}, Case{6000, 200, 151},
                   Case{6151, 10, 0}, Case{99999, 10, 0}}) {
        std::vector<std::uint8_t> buf(c.size, 0xEE);
        std::size_t done = 99;
        EXPECT_TRUE(file->ReadAt(c.offset, buf.data(), buf.size(), &done)) << c.offset;
        ASSERT_EQ(done, c.got) << c.offset;
        EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + std::ptrdiff_t(done),
                               expected.begin() + std::ptrdiff_t(std::min<std::uint64_t>(c.offset, expected.size()))))
            << c.offset;
    }
    EXPECT_FALSE(disc.Open("VIDEO_TS/NOPE.VOB"));
    EXPECT_FALSE(disc.Open("VIDEO_TS"));
}

TEST_F(DiscFiles, FolderWithLowerCaseNames) {
    auto disc = discfiles::OpenDisc((dir_ / "lower").string());
    ASSERT_TRUE(disc);
    CheckDisc(*disc);
    // The VIDEO_TS folder itself names the same disc.
    for (const char* sub : {"lower/video_ts", "lower/video_ts/"}) {
        auto inner = discfiles::OpenDisc((dir_ / sub).string());
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->Id(), (dir_ / "lower").string());
        EXPECT_TRUE(inner->Exists("VIDEO_TS/VTS_01_0.IFO"));
        // A path joined to the id leads back into the disc.
        auto back = discfiles::ResolveDiscPath(discfiles::JoinDiscPath(inner->Id(), "VIDEO_TS/VTS_01_1.VOB"));
        ASSERT_TRUE(back.disc);
        EXPECT_TRUE(back.disc->Open(back.path));
    }
}

TEST_F(DiscFiles, UdfImageReadWithoutMount) {
    auto disc = discfiles::OpenDisc(iso_);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->Label(), "TESTLBL");
    CheckDisc(*disc);
    auto root = disc->List("");
    bool extra = false;
    for (const auto& e : root)
        extra = extra || (e.name == "Extra" && e.isFolder);
    EXPECT_TRUE(extra);
    EXPECT_TRUE(disc->Exists("extra/notes.txt"));
}

TEST_F(DiscFiles, RefusesWhatIsNoDisc) {
    EXPECT_FALSE(discfiles::OpenDisc((dir_ / "missing").string()));
    EXPECT_FALSE(discfiles::OpenDisc(""));
    EXPECT_FALSE(discfiles::OpenDisc((dir_ / "tree/Extra/Notes.txt").string())); // no UDF in it
}

TEST_F(DiscFiles, ResolvesDiscPaths) {
    struct Case {
        std::string full;
        std::string discId;
        bool opens;
    };
    std::string lower = (dir_ / "lower").string();
    const Case cases[] = {
        {iso_ + "/VIDEO_TS/VTS_01_1.VOB", iso_, true},
        {iso_ + "/video_ts/vts_01_1.vob", iso_, true},
        {lower + "/VIDEO_TS/VTS_01_1.VOB", lower, true},           // upper-case name, lower-case copy
        {lower + "/video_ts/vts_01_1.vob", lower + "/video_ts", true}, // the real file itself
        {iso_ + "/VIDEO_TS/VTS_09_1.VOB", iso_, false},
    };
    for (const auto& c : cases) {
        auto r = discfiles::ResolveDiscPath(c.full);
        ASSERT_TRUE(r.disc) << c.full;
        EXPECT_EQ(r.disc->Id(), c.discId) << c.full;
        auto f = r.disc->Open(r.path);
        EXPECT_EQ(bool(f), c.opens) << c.full;
        if (f) {
            EXPECT_EQ(f->Size(), 3u * 2048 + 7);
        }
    }
    EXPECT_EQ(discfiles::JoinDiscPath(iso_, "VIDEO_TS\\VTS_01_?.VOB"), iso_ + "/VIDEO_TS/VTS_01_?.VOB");
    EXPECT_EQ(discfiles::JoinDiscPath("/media/cd/", "/VIDEO_TS/X"), "/media/cd/VIDEO_TS/X");
}

TEST_F(DiscFiles, ReadsWholeFilesUpToALimit) {
    auto disc = discfiles::OpenDisc(iso_);
    ASSERT_TRUE(disc);
    auto f = disc->Open("VIDEO_TS/VTS_01_0.IFO");
    ASSERT_TRUE(f);
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(discfiles::ReadWholeFile(*f, 4999, data));
    ASSERT_TRUE(discfiles::ReadWholeFile(*f, 5000, data));
    EXPECT_EQ(data, Pattern(5000, 1));
}

} // namespace
