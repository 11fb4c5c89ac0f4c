// Malformed information files are refused without a crash, per title set: truncation, counts
// beyond the format's limits, chain, program and cell numbers out of range, chapter lists out of
// order or outside the table. A refused file is read from its backup copy; the other sets list.
#include "IfoBuilder.h"

#include "bits/BitWriter.h"
#include "dvd/DvdNavReader.h"
#include "dvd/VmgIfo.h"
#include "dvd/VtsIfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using dvdtest::Chain;
using dvdtest::IfoLayout;

// A valid set: two chains, the second of two programs, and two titles.
dvdtest::TestVts ValidVts() {
    dvdtest::TestVts v;
    dvdtest::TestChain two = Chain({{1000, 1099}, {1100, 1199}});
    two.programMap = {1, 2};
    v.chains = {Chain({{0, 499}}), two};
    v.titles = {{{1, 1}}, {{2, 1}, {2, 2}}};
    return v;
}

void Put(std::vector<std::uint8_t>& file, std::size_t at, std::uint64_t value, unsigned width) {
    bits::BitWriter w;
    w.Bytes(file);
    w.Patch(at, value, width);
    file = w.Take();
}

struct Mutation {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, const IfoLayout&)> apply;
};

std::vector<Mutation> Mutations() {
    const std::size_t titleLists = 8 + 4 * 2; // first chapter entry of title 1
    return {
        {"not an information file", [](auto& f, auto&) { f[3] = 'X'; }},
        {"9 audio streams", [](auto& f, auto&) { Put(f, 0x202, 9, 2); }},
        {"audio count 0xFFFF", [](auto& f, auto&) { Put(f, 0x202, 0xFFFF, 2); }},
        {"33 subpicture streams", [](auto& f, auto&) { Put(f, 0x254, 33, 2); }},
        {"no chain table", [](auto& f, auto&) { Put(f, 0xCC, 0, 4); }},
        {"chain table past the end", [](auto& f, auto&) { Put(f, 0xCC, 0xFFFFFFFF, 4); }},
        {"chapter table past the end", [](auto& f, auto&) { Put(f, 0xC8, 0x10000, 4); }},
        {"chain count 0xFFFF", [](auto& f, auto& l) { Put(f, l.chainTable, 0xFFFF, 2); }},
        {"chain offset outside the file", [](auto& f, auto& l) { Put(f, l.chainTable + 12, 0x7FFFFFF0, 4); }},
        {"100 titles", [](auto& f, auto& l) { Put(f, l.chapterTable, 100, 2); }},
        {"title count 0xFFFF", [](auto& f, auto& l) { Put(f, l.chapterTable, 0xFFFF, 2); }},
        {"chapter table end past the file", [](auto& f, auto& l) { Put(f, l.chapterTable + 4, 0xFFFFFF, 4); }},
        {"descending chapter lists", [](auto& f, auto& l) { Put(f, l.chapterTable + 12, 8, 4); }},
        {"chapter list inside the offsets", [](auto& f, auto& l) { Put(f, l.chapterTable + 8, 4, 4); }},
        {"chapter list past the table end", [](auto& f, auto& l) { Put(f, l.chapterTable + 12, 0x800, 4); }},
        {"chapter in chain 0", [=](auto& f, auto& l) { Put(f, l.chapterTable + titleLists, 0, 2); }},
        {"chapter in chain 3 of 2", [=](auto& f, auto& l) { Put(f, l.chapterTable + titleLists, 3, 2); }},
        {"chapter in program 0", [=](auto& f, auto& l) { Put(f, l.chapterTable + titleLists + 2, 0, 2); }},
        {"chapter in program 2 of 1", [=](auto& f, auto& l) { Put(f, l.chapterTable + titleLists + 2, 2, 2); }},
        {"more programs than cells", [](auto& f, auto& l) { Put(f, l.chains[0] + 2, 2, 1); }},
        {"100 programs", [](auto& f, auto& l) {
             Put(f, l.chains[0] + 2, 100, 1);
             Put(f, l.chains[0] + 3, 200, 1);
         }},
        {"entry cell 0", [](auto& f, auto& l) { Put(f, l.chains[1] + 0xEC, 0, 1); }},
        {"entry cell 3 of 2", [](auto& f, auto& l) { Put(f, l.chains[1] + 0xEC + 1, 3, 1); }},
        {"cell count past the cell table", [](auto& f, auto& l) { Put(f, l.chains[1] + 3, 255, 1); }},
        {"no program map", [](auto& f, auto& l) { Put(f, l.chains[0] + 0xE6, 0, 2); }},
        {"cell table outside the file", [](auto& f, auto& l) { Put(f, l.chains[1] + 0xE8, 0xFFF0, 2); }},
        {"cut in the attributes", [](auto& f, auto&) { f.resize(0x203); }},
        {"cut in the subpicture attributes", [](auto& f, auto&) {
             Put(f, 0x254, 32, 2);
             f.resize(0x256 + 6 * 31);
         }},
        {"cut in the chapter table", [](auto& f, auto& l) { f.resize(l.chapterTable + 10); }},
        {"cut in the last chain", [](auto& f, auto& l) { f.resize(l.chains[1] + 0x20); }},
        {"cut in the last cell", [](auto& f, auto& l) { f.resize(l.cellTables[1] + 24 + 20); }},
        {"empty file", [](auto& f, auto&) { f.clear(); }},
    };
}

TEST(MalformedIfo, ValidFileParses) {
    IfoLayout layout;
    auto file = dvdtest::BuildVtsIfo(ValidVts(), &layout);
    dvd::VtsIfo ifo;
    std::string error;
    ASSERT_TRUE(dvd::ParseVtsIfo(file, ifo, error)) << error;
    ASSERT_EQ(ifo.chains.size(), 2u);
    EXPECT_EQ(ifo.titles.size(), 2u);
    EXPECT_EQ(ifo.chains[1].programMap, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(ifo.chains[1].cellTable[1].lastSector, 1199u);
}

TEST(MalformedIfo, AreRefused) {
    for (const auto& m : Mutations()) {
        SCOPED_TRACE(m.name);
        IfoLayout layout;
        auto file = dvdtest::BuildVtsIfo(ValidVts(), &layout);
        m.apply(file, layout);
        dvd::VtsIfo ifo;
        std::string error;
        EXPECT_FALSE(dvd::ParseVtsIfo(file, ifo, error));
        EXPECT_FALSE(error.empty());
        dvd::CTitleSetInfo set("/d/VIDEO_TS/VTS_01_0.IFO");
        std::vector<std::unique_ptr<dvd::CTitleInfo>> titles;
        EXPECT_FALSE(dvd::CDvdNavReader::ReadTitles(file, set, titles));
        EXPECT_TRUE(titles.empty());
    }
}

TEST(MalformedIfo, EveryTruncationIsSafe) {
    auto file = dvdtest::BuildVtsIfo(ValidVts());
    for (std::size_t size = 0; size <= file.size(); ++size) {
        std::vector<std::uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(size));
        dvd::VtsIfo ifo;
        std::string error;
        dvd::ParseVtsIfo(cut, ifo, error);
        dvd::VmgIfo vmg;
        dvd::ParseVmgIfo(cut, vmg, error);
    }
}

// An in-memory disc.
class FakeDisc : public discfiles::IDiscFileSystem {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;
    const std::string& Id() const override { return id_; }
    std::string Label() const override { return "FAKE"; }
    bool Exists(std::string_view path) override { return files.count(std::string(path)) > 0; }
    std::vector<discfiles::DirEntry> List(std::string_view) override { return {}; }
    std::unique_ptr<discfiles::IDiscFile> Open(std::string_view path) override {
        auto it = files.find(std::string(path));
        if (it == files.end())
            return nullptr;
        return std::make_unique<File>(it->second);
    }

private:
    class File : public discfiles::IDiscFile {
    public:
        explicit File(const std::vector<std::uint8_t>& d) : data_(d) {}
        std::uint64_t Size() const override { return data_.size(); }
        bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) override {
            *done = 0;
            if (offset < data_.size()) {
                *done = std::min<std::size_t>(size, data_.size() - std::size_t(offset));
                std::copy_n(data_.begin() + std::ptrdiff_t(offset), *done, static_cast<std::uint8_t*>(buffer));
            }
            return true;
        }

    private:
        const std::vector<std::uint8_t>& data_;
    };
    std::string id_ = "/fake";
};

TEST(TitleSets, RefusedSetsFallBackToTheBackupAndTheOthersStillList) {
    auto good = dvdtest::BuildVtsIfo(ValidVts());
    std::vector<std::uint8_t> broken(good.begin(), good.begin() + 0x300);
    FakeDisc disc;
    disc.files["VIDEO_TS/VTS_01_0.IFO"] = good;
    disc.files["VIDEO_TS/VTS_02_0.IFO"] = broken; // refused, backup good
    disc.files["VIDEO_TS/VTS_02_0.BUP"] = good;
    disc.files["VIDEO_TS/VTS_03_0.IFO"] = broken; // refused in both
    disc.files["VIDEO_TS/VTS_03_0.BUP"] = broken;
    disc.files["VIDEO_TS/VTS_04_0.BUP"] = good;   // only the backup exists
    disc.files["VIDEO_TS/VTS_06_0.IFO"] = good;   // behind a gap: not read

    dvd::DvdTitles out;
    dvd::CDvdNavReader::ReadTitleSets(disc, out);
    ASSERT_EQ(out.titleSets.size(), 4u);
    EXPECT_TRUE(out.titleSets[0]->error.empty());
    EXPECT_FALSE(out.titleSets[0]->fromBackup);
    EXPECT_TRUE(out.titleSets[1]->error.empty());
    EXPECT_TRUE(out.titleSets[1]->fromBackup);
    EXPECT_FALSE(out.titleSets[2]->error.empty());
    EXPECT_TRUE(out.titleSets[3]->fromBackup);
    EXPECT_EQ(out.titleSets[3]->ifoPath, "/fake/VIDEO_TS/VTS_04_0.IFO");
    // Two titles from each readable set, none from set 3.
    ASSERT_EQ(out.titles.size(), 6u);
    EXPECT_EQ(out.titles[4]->titleSet, out.titleSets[3].get());
    EXPECT_EQ(out.titles[4]->GetVobFile(), "/fake/VIDEO_TS/VTS_04_?.VOB");
}

TEST(TitleSets, MissingNumberEndsTheScan) {
    auto good = dvdtest::BuildVtsIfo(ValidVts());
    FakeDisc disc;
    disc.files["VIDEO_TS/VTS_01_0.IFO"] = good;
    disc.files["VIDEO_TS/VTS_02_0.IFO"] = good;
    disc.files["VIDEO_TS/VTS_04_0.IFO"] = good;
    dvd::DvdTitles out;
    dvd::CDvdNavReader::ReadTitleSets(disc, out);
    ASSERT_EQ(out.titleSets.size(), 2u);
    EXPECT_EQ(out.titleSets[1]->number, 2);

    FakeDisc empty;
    dvd::CDvdNavReader::ReadTitleSets(empty, out);
    EXPECT_TRUE(out.titleSets.empty());
    EXPECT_TRUE(out.titles.empty());
}

} // namespace
