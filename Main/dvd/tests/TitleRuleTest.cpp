// The title rule over synthetic title set information files: ranges per cell in playing order,
// chains that come back, the 100-sector minimum, durations, angles, reversed cells, stream ids.
#include "IfoBuilder.h"

#include "dvd/DvdNavReader.h"
#include "dvd/TitleSetInfo.h"

#include <gtest/gtest.h>

namespace {

using dvd::CSectorRange;
using dvdtest::Chain;
using dvdtest::TestCell;
using dvdtest::TestChain;
using dvdtest::TestVts;

struct ExpectedTitle {
    int titleInSet;
    std::vector<CSectorRange> ranges;
    std::int32_t seconds;
};

struct RuleCase {
    const char* name;
    TestVts vts;
    std::vector<ExpectedTitle> titles;
};

TestVts Vts(std::vector<TestChain> chains, std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> titles) {
    TestVts v;
    v.chains = std::move(chains);
    v.titles = std::move(titles);
    return v;
}

// A chain of four cells in two programs, the second program holding cells 3 and 4.
TestChain TwoProgramChain() {
    TestChain c = Chain({{0, 87}, {88, 144}, {145, 201}, {202, 283}}, {0, 0, 0x03, 0x40});
    c.programMap = {1, 3};
    return c;
}

std::vector<RuleCase> Cases() {
    std::vector<RuleCase> cases;
    cases.push_back({"chapters of one chain give one range",
                     Vts({Chain({{0, 199}, {200, 399}})}, {{{1, 1}, {1, 1}}}),
                     {{1, {{0, 400}}, 10}}});
    cases.push_back({"chains 1, 2, 1 give three ranges and chain 1 counts twice",
                     Vts({Chain({{0, 199}}, {0, 0, 0x10, 0x40}), Chain({{1000, 1199}}, {0, 0, 0x05, 0x40})},
                         {{{1, 1}, {2, 1}, {1, 1}}}),
                     {{1, {{0, 200}, {1000, 1200}, {0, 200}}, 25}}});
    cases.push_back({"the cells after the last program's entry cell are kept",
                     Vts({TwoProgramChain()}, {{{1, 1}, {1, 2}}}), {{1, {{0, 284}}, 3}}});
    cases.push_back({"99 sectors are dropped and 100 kept",
                     Vts({Chain({{0, 98}}), Chain({{500, 599}})}, {{{1, 1}}, {{2, 1}}}),
                     {{2, {{500, 600}}, 10}}});
    cases.push_back({"playback time 01:32:07 is 5527 seconds, frames not counted",
                     Vts({Chain({{0, 999}}, {0x01, 0x32, 0x07, 0x5F})}, {{{1, 1}}}), {{1, {{0, 1000}}, 5527}}});
    cases.push_back({"cells out of physical order keep their playing order",
                     Vts({Chain({{500, 599}, {0, 99}, {100, 199}})}, {{{1, 1}}}),
                     {{1, {{500, 600}, {0, 200}}, 10}}});
    TestChain angles = Chain({{0, 99, 0x00}, {100, 199, 0x50}, {200, 299, 0x90}, {300, 399, 0xD0}, {400, 499}});
    cases.push_back({"of an angle block only the first angle plays",
                     Vts({angles}, {{{1, 1}}}), {{1, {{0, 200}, {400, 500}}, 10}}});
    cases.push_back({"a chain whose cell ends before it starts is dropped",
                     Vts({Chain({{0, 99}, {300, 200}}), Chain({{1000, 1199}})},
                         {{{1, 1}}, {{1, 1}, {2, 1}}}),
                     {{2, {{1000, 1200}}, 10}}});
    cases.push_back({"a last sector at the top of the range is refused, not wrapped",
                     Vts({Chain({{0, 0xFFFFFFFF}})}, {{{1, 1}}}), {}});
    cases.push_back({"a title without chapters gives nothing", Vts({Chain({{0, 999}})}, {{}, {{1, 1}}}),
                     {{2, {{0, 1000}}, 10}}});
    TestVts silent = Vts({Chain({{0, 9999}})}, {{{1, 1}}});
    silent.audioCount = 0;
    silent.audio.clear();
    cases.push_back({"a set without audio contributes no titles", silent, {}});
    return cases;
}

TEST(TitleRule, Cases) {
    for (const RuleCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto file = dvdtest::BuildVtsIfo(c.vts);
        dvd::CTitleSetInfo set("/disc/VIDEO_TS/VTS_01_0.IFO");
        std::vector<std::unique_ptr<dvd::CTitleInfo>> titles;
        ASSERT_TRUE(dvd::CDvdNavReader::ReadTitles(file, set, titles)) << set.error;
        ASSERT_EQ(titles.size(), c.titles.size());
        for (std::size_t i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(titles[i]->titleNumber, c.titles[i].titleInSet);
            EXPECT_EQ(titles[i]->ranges, c.titles[i].ranges);
            EXPECT_EQ(titles[i]->duration, c.titles[i].seconds);
            EXPECT_EQ(titles[i]->titleSet, &set);
            EXPECT_EQ(titles[i]->GetVobFile(), "/disc/VIDEO_TS/VTS_01_?.VOB");
        }
    }
}

TEST(TitleRule, DurationInMillisecondsCountsFrames) {
    TestVts v = Vts({Chain({{0, 999}}, {0x00, 0x00, 0x02, 0x40 | 0x12}), Chain({{2000, 2999}}, {0, 0, 0x01, 0xC0 | 0x15})},
                    {{{1, 1}, {2, 1}}});
    auto file = dvdtest::BuildVtsIfo(v);
    dvd::CTitleSetInfo set("/d/VIDEO_TS/VTS_01_0.IFO");
    std::vector<std::unique_ptr<dvd::CTitleInfo>> titles;
    ASSERT_TRUE(dvd::CDvdNavReader::ReadTitles(file, set, titles));
    ASSERT_EQ(titles.size(), 1u);
    // 2 s + 12 frames at 25 fps, then 1 s + 15 frames at 29.97 fps.
    EXPECT_EQ(titles[0]->durationMs, 2000 + 480 + 1000 + 15 * 1001 / 30);
    EXPECT_EQ(titles[0]->duration, 3);
}

TEST(TitleRule, StreamIdsComeFromTheFirstChainsControlTables) {
    TestVts v;
    v.audioCount = 3;
    v.audio = {{0x00, 0x05, 'e', 'n'}, {0x40, 0x01, 'd', 'e'}, {0x80, 0x01, 'f', 'r'}};
    v.subpictureCount = 2;
    v.subpictures = {{0, 0, 'e', 's'}, {0, 0, 'f', 'r'}};
    TestChain first = Chain({{0, 999}});
    first.audioControl = {0x8000, 0x8100, 0x0000};
    first.subpictureControl = {0x80000000u | (3u << 24), 0x00000000u};
    TestChain second = Chain({{1000, 1999}});
    second.audioControl = {0x8700, 0x8700, 0x8700};
    v.chains = {first, second};
    v.titles = {{{1, 1}, {2, 1}}};
    auto file = dvdtest::BuildVtsIfo(v);
    dvd::CTitleSetInfo set("/d/VIDEO_TS/VTS_01_0.IFO");
    std::vector<std::unique_ptr<dvd::CTitleInfo>> titles;
    ASSERT_TRUE(dvd::CDvdNavReader::ReadTitles(file, set, titles));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->audioStreamIds, (std::vector<int>{0x80, 0x1C1, -1}));
    EXPECT_EQ(titles[0]->subtitleStreamIds, (std::vector<int>{0x23, -1}));
    EXPECT_EQ(titles[0]->SelectedAudioStreamId(), 0x80);
    titles[0]->audioIndex = 2;
    EXPECT_EQ(titles[0]->SelectedAudioStreamId(), -1);
    titles[0]->subtitleIndex = -1;
    EXPECT_EQ(titles[0]->SelectedSubtitleStreamId(), -1);
    EXPECT_EQ(set.audioLabels, (std::vector<std::string>{"Inglés (Dolby Digital, 5.1 Surround)",
                                                         "Alemán (MPEG-1, Estéreo)", "Francés (LPCM, Estéreo)"}));
    EXPECT_EQ(set.subtitleLabels, (std::vector<std::string>{"Español", "Francés"}));
}

} // namespace
