// The test video DVD (made once per run with ffmpeg, spumux, dvdauthor and genisoimage) read as a
// folder and as an image: compared with a libdvdread dump, with lsdvd, with dd and ffprobe, and
// dvd-info's output on both.
#include "TestUtil.h"

#include "dvd/DvdNavReader.h"
#include "dvd/LanguageNames.h"
#include "dvd/StreamLabels.h"
#include "dvd/VtsIfo.h"

#include <gtest/gtest.h>


namespace fs = std::filesystem;
using dvdtest::Quote;
using dvdtest::RunCommand;

namespace {

// The fixture folder, built once per run.
const fs::path& TestDiscDir() {
    static const fs::path dir = dvdtest::BuiltOnce(DVD_TEST_SCRIPT, "dvd-disc");
    return dir;
}

std::string Folder() { return (TestDiscDir() / "dvd").string(); }
std::string Image() { return (TestDiscDir() / "test.iso").string(); }
std::string Bin(const char* name) { return (dvdtest::BinDir() / name).string(); }

class TestDisc : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(TestDiscDir() / "stamp")) << "the test disc was not built"; }
    std::string Path() const { return std::string(GetParam()) == "folder" ? Folder() : Image(); }
};

// Lines as the libdvdread dump prints them (its library banner left out).
std::vector<std::string> DumpLines(const std::string& text, bool keptTitlesOnly) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        for (const char* p : {"vts ", "audio ", "subp ", "pgc ", "title "})
            if (line.rfind(p, 0) == 0 && (!keptTitlesOnly || line.rfind("title ", 0) != 0 ||
                                          line.find(" keep=1 ") != std::string::npos))
                out.push_back(line);
    }
    return out;
}

std::string Lang(std::uint16_t code) {
    std::string t = dvd::LanguageCodeText(code);
    return t.empty() ? "--" : t;
}

// The same lines from our reader: the raw structures and the kept titles.
std::vector<std::string> OurLines(discfiles::IDiscFileSystem& disc) {
    dvd::DvdTitles read;
    dvd::CDvdNavReader::ReadTitleSets(disc, read);
    std::vector<std::string> out;
    for (const auto& set : read.titleSets) {
        char name[40];
        std::snprintf(name, sizeof name, "VIDEO_TS/VTS_%02d_0.IFO", set->number);
        std::vector<std::uint8_t> data;
        auto file = disc.Open(name);
        dvd::VtsIfo ifo;
        std::string error;
        if (!file || !discfiles::ReadWholeFile(*file, 1 << 24, data) || !dvd::ParseVtsIfo(data, ifo, error)) {
            out.push_back("vts " + std::to_string(set->number) + " error");
            continue;
        }
        out.push_back("vts " + std::to_string(set->number));
        for (std::size_t i = 0; i < ifo.audio.size(); ++i)
            out.push_back("audio " + std::to_string(i) + " coding=" + std::to_string(ifo.audio[i].Coding()) +
                          " channels=" + std::to_string(ifo.audio[i].Channels()) + " lang=" + Lang(ifo.audio[i].Language()));
        for (std::size_t i = 0; i < ifo.subpictures.size(); ++i)
            out.push_back("subp " + std::to_string(i) + " lang=" + Lang(ifo.subpictures[i].Language()));
        for (std::size_t p = 0; p < ifo.chains.size(); ++p) {
            const auto& c = ifo.chains[p];
            std::string line = "pgc " + std::to_string(p + 1) + " programs=" + std::to_string(c.programs) +
                               " cells=" + std::to_string(c.cells) + " ms=" + std::to_string(c.Milliseconds()) + " map=";
            for (std::size_t k = 0; k < c.programMap.size(); ++k)
                line += (k ? "," : "") + std::to_string(c.programMap[k]);
            line += " cellsectors=";
            for (std::size_t k = 0; k < c.cellTable.size(); ++k)
                line += (k ? "," : "") + std::to_string(c.cellTable[k].firstSector) + "-" +
                        std::to_string(c.cellTable[k].lastSector);
            out.push_back(line);
        }
        for (const auto& t : read.titles) {
            if (t->titleSet != set.get())
                continue;
            std::string ids;
            for (std::size_t i = 0; i < t->audioStreamIds.size(); ++i)
                ids += (i ? ",a" : "a") + std::to_string(t->audioStreamIds[i]);
            for (int id : t->subtitleStreamIds)
                ids += ",s" + std::to_string(id);
            std::string line = "title " + std::to_string(t->titleNumber) + " keep=1 ms=" + std::to_string(t->durationMs) +
                               " sectors=" + std::to_string(t->SectorCount()) + " ids=" + ids + " ranges=";
            for (std::size_t r = 0; r < t->ranges.size(); ++r)
                line += (r ? "," : "") + std::to_string(t->ranges[r].start) + "-" + std::to_string(t->ranges[r].end);
            out.push_back(line);
        }
    }
    return out;
}

TEST_P(TestDisc, MatchesLibdvdread) {
    int status = 0;
    std::string dump = RunCommand(Quote(Bin("dvdread_dump")) + " " + Quote(Path()) + " 2>/dev/null", &status);
    ASSERT_EQ(status, 0);
    auto expected = DumpLines(dump, true);
    ASSERT_FALSE(expected.empty());
    auto disc = discfiles::OpenDisc(Path());
    ASSERT_TRUE(disc);
    EXPECT_EQ(OurLines(*disc), expected);
}

TEST_P(TestDisc, HoldsTheTitlesItWasMadeWith) {
    auto disc = discfiles::OpenDisc(Path());
    ASSERT_TRUE(disc);
    dvd::DvdTitles read;
    dvd::CDvdNavReader::ReadTitleSets(*disc, read);
    ASSERT_EQ(read.titleSets.size(), 3u);
    // Set 1's 0.4 s title is under 100 sectors; set 3 has no audio.
    ASSERT_EQ(read.titles.size(), 2u);
    const auto& t1 = *read.titles[0];
    const auto& set1 = *t1.titleSet;
    EXPECT_EQ(set1.audioLabels,
              (std::vector<std::string>{"Inglés (Dolby Digital, 5.1 Surround)", "Alemán (MPEG-1, Estéreo)"}));
    EXPECT_EQ(set1.subtitleLabels, (std::vector<std::string>{"Español", "Francés"}));
    EXPECT_EQ(t1.audioStreamIds, (std::vector<int>{0x80, 0x1C0}));
    EXPECT_EQ(t1.subtitleStreamIds, (std::vector<int>{0x20, 0x21}));
    EXPECT_EQ(t1.durationMs, 3000);
    EXPECT_EQ(t1.duration, 3);
    EXPECT_EQ(t1.GetVobFile(), discfiles::JoinDiscPath(disc->Id(), "VIDEO_TS/VTS_01_?.VOB"));
    // One range over all four cells, ending where the next chain starts; that chain ends with
    // the VOB file, so range ends are one past the last sector.
    std::vector<std::uint8_t> data;
    auto ifoFile = disc->Open("VIDEO_TS/VTS_01_0.IFO");
    ASSERT_TRUE(ifoFile && discfiles::ReadWholeFile(*ifoFile, 1 << 24, data));
    dvd::VtsIfo ifo;
    std::string error;
    ASSERT_TRUE(dvd::ParseVtsIfo(data, ifo, error));
    ASSERT_EQ(ifo.chains.size(), 2u);
    ASSERT_EQ(ifo.chains[0].cells, 4u);
    ASSERT_EQ(ifo.chains[0].programMap, (std::vector<std::uint8_t>{1, 3}));
    ASSERT_EQ(t1.ranges.size(), 1u);
    EXPECT_EQ(t1.ranges[0].start, 0u);
    EXPECT_EQ(t1.ranges[0].end, ifo.chains[0].cellTable[3].lastSector + 1);
    EXPECT_EQ(t1.ranges[0].end, ifo.chains[1].cellTable[0].firstSector);
    auto vob = disc->Open("VIDEO_TS/VTS_01_1.VOB");
    ASSERT_TRUE(vob);
    EXPECT_EQ(vob->Size(), (ifo.chains[1].cellTable[0].lastSector + 1) * 2048ull);
    // The pattern, with its number filled in, opens the VOB file from that one string.
    std::string first = t1.GetVobFile();
    first.replace(first.find('?'), 1, "1");
    auto resolved = discfiles::ResolveDiscPath(first);
    ASSERT_TRUE(resolved.disc) << first;
    auto same = resolved.disc->Open(resolved.path);
    ASSERT_TRUE(same) << first;
    EXPECT_EQ(same->Size(), vob->Size());

    const auto& t2 = *read.titles[1];
    EXPECT_EQ(t2.titleSet->number, 2);
    EXPECT_EQ(t2.titleSet->audioLabels, (std::vector<std::string>{"Japonés (LPCM, 1 canales)"}));
    EXPECT_EQ(t2.audioStreamIds, (std::vector<int>{0xA0}));
    EXPECT_TRUE(t2.subtitleStreamIds.empty());
    EXPECT_EQ(t2.durationMs, 2400);
}

// The title's sectors read through the disc files are the cells libdvdread names, and play.
TEST_P(TestDisc, TitleSectorsReadWholeAndPlay) {
    auto disc = discfiles::OpenDisc(Path());
    ASSERT_TRUE(disc);
    dvd::DvdTitles read;
    dvd::CDvdNavReader::ReadTitleSets(*disc, read);
    ASSERT_FALSE(read.titles.empty());
    const auto& title = *read.titles[0];
    auto vob = disc->Open("VIDEO_TS/VTS_01_1.VOB");
    ASSERT_TRUE(vob);
    dvdtest::TempDir tmp;
    fs::path ours = tmp.Path() / "ours.vob", theirs = tmp.Path() / "theirs.vob";
    {
        std::ofstream out(ours, std::ios::binary);
        std::vector<char> buf(2048);
        for (const auto& r : title.ranges)
            for (std::uint32_t s = r.start; s < r.end; ++s) {
                std::size_t done = 0;
                ASSERT_TRUE(vob->ReadAt(std::uint64_t(s) * 2048, buf.data(), buf.size(), &done));
                ASSERT_EQ(done, buf.size());
                out.write(buf.data(), std::streamsize(buf.size()));
            }
    }
    // The first chain's cells as libdvdread reports them, cut out of the folder's VOB with dd.
    std::string dump = RunCommand(Quote(Bin("dvdread_dump")) + " " + Quote(Folder()) + " 2>/dev/null");
    std::string pgc = "pgc 1 ";
    auto at = dump.find(pgc);
    ASSERT_NE(at, std::string::npos);
    std::string cells = dump.substr(dump.find("cellsectors=", at) + 12);
    cells = cells.substr(0, cells.find('\n'));
    std::istringstream in(cells);
    std::string cmd = "(";
    for (std::string cell; std::getline(in, cell, ',');) {
        unsigned long first = std::stoul(cell.substr(0, cell.find('-')));
        unsigned long last = std::stoul(cell.substr(cell.find('-') + 1));
        cmd += "dd if=" + Quote(Folder() + "/VIDEO_TS/VTS_01_1.VOB") + " bs=2048 skip=" + std::to_string(first) +
               " count=" + std::to_string(last - first + 1) + " status=none;";
    }
    cmd += ") > " + Quote(theirs.string());
    int status = 0;
    RunCommand(cmd, &status);
    ASSERT_EQ(status, 0);
    RunCommand("cmp -s " + Quote(ours.string()) + " " + Quote(theirs.string()), &status);
    EXPECT_EQ(status, 0) << "the title's sectors differ from its cells";

    std::string probe = RunCommand("ffprobe -v error -count_packets -show_entries stream=codec_name,nb_read_packets "
                                   "-of csv=p=0 " + Quote(ours.string()));
    EXPECT_NE(probe.find("mpeg2video,75"), std::string::npos) << probe;
    EXPECT_NE(probe.find("ac3,"), std::string::npos) << probe;
    EXPECT_NE(probe.find("mp2,"), std::string::npos) << probe;
    EXPECT_NE(probe.find("dvd_subtitle,"), std::string::npos) << probe;
}

INSTANTIATE_TEST_SUITE_P(Both, TestDisc, ::testing::Values("folder", "image"));

// dvd-info prints the same titles for the folder and the image, and they agree with lsdvd.
TEST(DvdInfo, FolderAndImageAgreeWithEachOtherAndLsdvd) {
    ASSERT_TRUE(fs::exists(TestDiscDir() / "stamp"));
    dvdtest::TempDir tmp;
    int status = 0;
    RunCommand(Quote(Bin("dvd-info")) + " " + Quote(Folder()) + " > " + Quote((tmp.Path() / "folder.json").string()), &status);
    ASSERT_EQ(status, 0);
    RunCommand(Quote(Bin("dvd-info")) + " " + Quote(Image()) + " > " + Quote((tmp.Path() / "image.json").string()), &status);
    ASSERT_EQ(status, 0);
    RunCommand("lsdvd -Oy -x " + Quote(Folder()) + " 2>/dev/null | sed -n '/^lsdvd = {/,$p' > " +
                   Quote((tmp.Path() / "lsdvd.py").string()),
               &status);
    ASSERT_EQ(status, 0);
    const std::string script = R"PY(
import json, sys, urllib.parse
d = sys.argv[1]
folder = json.load(open(d + '/folder.json'))
image = json.load(open(d + '/image.json'))
assert image['label'] == 'TESTDVD', image['label']
for doc in (folder, image):
    for t in doc['titles']:
        vob = urllib.parse.unquote(t['descriptor'].split('&')[0][len('vobfile='):])
        assert vob == doc['disc'] + '/VIDEO_TS/VTS_%02d_?.VOB' % t['titleSet'], vob
def strip(doc):
    for t in doc['titles']:
        del t['descriptor']
    for s in doc['titleSets']:
        del s['ifo']
    return doc['titles'], doc['titleSets'], doc['videoManager']
assert strip(folder) == strip(image), 'folder and image differ'
src = open(d + '/lsdvd.py').read()
tracks = eval(src[src.index('{'):])['track']
assert len(folder['titles']) == 2
for t in folder['titles']:
    lt = [x for x in tracks if x['vts'] == t['titleSet'] and x['ttn'] == t['titleInSet']]
    assert len(lt) == 1, t
    lt = lt[0]
    assert abs(lt['length'] * 1000 - t['durationMs']) < 1, (lt['length'], t['durationMs'])
    la = [(a['langcode'], a['format'].strip(), a['channels']) for a in lt['audio']]
    oa = [(a['language'], a['coding'], a['channels']) for a in t['audio']]
    assert la == oa, (la, oa)
    ls = [s['langcode'] for s in lt.get('subp', [])]
    os_ = [s['language'] for s in t['subtitles']]
    assert ls == os_, (ls, os_)
print('ok')
)PY";
    std::ofstream(tmp.Path() / "check.py") << script;
    std::string out = RunCommand("python3 " + Quote((tmp.Path() / "check.py").string()) + " " +
                                     Quote(tmp.Path().string()) + " 2>&1",
                                 &status);
    EXPECT_EQ(status, 0) << out;
}

TEST(DvdInfo, RefusesWhatIsNoDisc) {
    int status = 0;
    RunCommand(Quote(Bin("dvd-info")) + " /nonexistent/disc 2>/dev/null", &status);
    EXPECT_EQ(status, 1);
    RunCommand(Quote(Bin("dvd-info")) + " 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
}

// A copy whose information file is damaged is read from the backup; with both damaged the set
// is refused and the others still list.
TEST(DamagedCopy, FallsBackToTheBackupThenRefusesTheSet) {
    ASSERT_TRUE(fs::exists(TestDiscDir() / "stamp"));
    dvdtest::TempDir tmp;
    fs::path copy = tmp.Path() / "video_ts";
    fs::create_directories(copy);
    for (const auto& e : fs::directory_iterator(fs::path(Folder()) / "VIDEO_TS")) {
        std::string lower = e.path().filename().string();
        for (auto& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        fs::copy_file(e.path(), copy / lower);
    }
    fs::resize_file(copy / "vts_02_0.ifo", 0x300);
    auto disc = discfiles::OpenDisc(copy.string());
    ASSERT_TRUE(disc);
    dvd::DvdTitles read;
    dvd::CDvdNavReader::ReadTitleSets(*disc, read);
    ASSERT_EQ(read.titleSets.size(), 3u);
    EXPECT_TRUE(read.titleSets[1]->fromBackup);
    EXPECT_TRUE(read.titleSets[1]->error.empty());
    ASSERT_EQ(read.titles.size(), 2u);
    EXPECT_EQ(read.titles[1]->durationMs, 2400);

    fs::resize_file(copy / "vts_02_0.bup", 0x300);
    dvd::CDvdNavReader::ReadTitleSets(*disc, read);
    ASSERT_EQ(read.titleSets.size(), 3u);
    EXPECT_FALSE(read.titleSets[1]->error.empty());
    EXPECT_TRUE(read.titleSets[2]->error.empty());
    ASSERT_EQ(read.titles.size(), 1u);
    EXPECT_EQ(read.titles[0]->titleSet->number, 1);
}

} // namespace
