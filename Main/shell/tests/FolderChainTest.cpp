// The folder combo's entries for a chosen folder, on a scratch tree standing in for the home
// folder, the desktop folder and a mounted card.
#include "FakeNameSpace.h"

#include "shell/FolderChain.h"

#include <gtest/gtest.h>

namespace shell {

namespace {

struct Tree {
    std::string root = test::Scratch("chain");
    test::FakeNameSpace ns;
    Tree() {
        ns.home = root + "/home/u";
        ns.desktop = root + "/home/u/Desktop";
        ns.volumes = {"/", root + "/card"};
        for (const char* d : {"/home/u/Desktop/zeta", "/home/u/Desktop/Alpha", "/home/u/Desktop/.hidden",
                              "/home/u/Videos/iTunes", "/card/a/b/c", "/card/x"})
            std::filesystem::create_directories(root + d);
    }
};

std::vector<std::string> Rows(const std::vector<FolderChainEntry>& chain) {
    std::vector<std::string> out;
    for (const auto& e : chain)
        out.push_back(std::to_string(e.indent) + (e.selected ? "*" : " ") + e.text);
    return out;
}

} // namespace

TEST(FolderChain, ChosenFolderFollowsItsAncestors) {
    Tree t;
    const struct {
        std::string chosen;
        std::vector<std::string> rows;
    } cases[] = {
        {t.root + "/card/a/b/c",
         {"0 Escritorio", "1 u", "1 Equipo", "2 /", "2 card", "3 a", "4 b", "5*c", "1 Alpha", "1 zeta"}},
        {t.root + "/card", {"0 Escritorio", "1 u", "1 Equipo", "2 /", "2*card", "1 Alpha", "1 zeta"}},
        {t.root + "/home/u/Videos/iTunes",
         {"0 Escritorio", "1 u", "2 Videos", "3*iTunes", "1 Equipo", "2 /", "2 card", "1 Alpha", "1 zeta"}},
        {t.root + "/home/u/Desktop", {"0*Escritorio", "1 u", "1 Equipo", "2 /", "2 card", "1 Alpha", "1 zeta"}},
        {t.root + "/home/u/Desktop/zeta", {"0 Escritorio", "1 u", "1 Equipo", "2 /", "2 card", "1 Alpha", "1*zeta"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(BuildFolderChain(Location::FromPath(c.chosen, t.ns), t.ns)), c.rows) << c.chosen;
    EXPECT_EQ(Rows(BuildFolderChain(Location::Computer(), t.ns))[2], "1*Equipo");
}

TEST(FolderChain, SubFoldersOfEachKindOfPlace) {
    Tree t;
    auto card = Location::FromPath(t.root + "/card", t.ns);
    const auto children = SubFoldersOf(card, t.ns);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Path(t.ns), t.root + "/card/a");
    EXPECT_EQ(children[1].Path(t.ns), t.root + "/card/x");
    EXPECT_EQ(SubFoldersOf(Location::Computer(), t.ns).size(), 2u);
    EXPECT_TRUE(SubFoldersOf(Location::FromPath(t.root + "/card/x", t.ns), t.ns).empty());
    EXPECT_TRUE(SubFoldersOf(card.Child("missing"), t.ns).empty());
}

} // namespace shell
