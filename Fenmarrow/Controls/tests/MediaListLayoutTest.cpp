// The media browser list without widgets: path joining, extensions, the folder listing (order,
// kinds, hidden entries), the grid at 760 x 500 and under 50 pixels, hit tests and scrolling.
#include "medialist/MediaListLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace controls::medialist;
namespace fs = std::filesystem;

TEST(MediaListLayout, JoinPath) {
    struct Case {
        const char *folder, *name, *want;
    } cases[] = {{"/a/b", "c.mp4", "/a/b/c.mp4"}, {"/a/b/", "c", "/a/b/c"}, {"//a//b", "c", "/a/b/c"}, {"", "c", "/c"}};
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.want) << c.folder;
}

TEST(MediaListLayout, KindsByExtension) {
    Extensions e;
    struct Case {
        const char* name;
        bool listed;
        ItemKind kind;
    } cases[] = {{"clip.MP4", true, kVideo}, {"song.Wav", true, kAudio}, {"notes.txt", false, kAudio},
                 {"a.ogg", false, kAudio},   {"mp3", true, kAudio},      {"x.tar.AVI", true, kVideo}};
    for (const auto& c : cases) {
        ItemKind k = kFolder;
        EXPECT_EQ(e.KindOf(c.name, k), c.listed) << c.name;
        if (c.listed) {
            EXPECT_EQ(k, c.kind) << c.name;
        }
    }
    e.AddAudio("ogg");
    ItemKind k = kFolder;
    EXPECT_TRUE(e.KindOf("a.ogg", k));
    EXPECT_EQ(k, kAudio);
}

TEST(MediaListLayout, ListingSortedWithoutHiddenEntries) {
    char templ[] = "/tmp/medialist-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    const fs::path dir = templ;
    for (const char* f : {"clip.MP4", "b.wav", "Apple.mp3", "notes.txt", ".hidden.mp4"})
        std::ofstream(dir / f) << "x";
    fs::create_directory(dir / "Clips");
    fs::create_directory(dir / ".cache");
    const auto items = ListFolder(dir.string(), Extensions());
    std::vector<std::string> names;
    for (const auto& i : items)
        names.push_back(i.name + ":" + std::to_string(i.kind));
    EXPECT_EQ(names, (std::vector<std::string>{"Apple.mp3:0", "b.wav:0", "clip.MP4:1", "Clips:2"}));
    EXPECT_TRUE(ListFolder((dir / "missing").string(), Extensions()).empty());
    fs::remove_all(dir);
}

TEST(MediaListLayout, GridHitTestAndScrolling) {
    const Grid g = GridFor(760, 500);
    EXPECT_EQ(g.rows, 10);
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(HitTest(g, 2, 260, 120), 32);
    EXPECT_EQ(HitTest(g, 0, -3, 10), -1); // a captured mouse left of the control
    EXPECT_EQ(HitTest(g, 0, 10, -1), -1);
    EXPECT_EQ(ScrollMax(g, 45), 4);
    const Grid flat = GridFor(760, 30); // under one row: still one
    EXPECT_EQ(flat.rows, 1);
    EXPECT_EQ(HitTest(flat, 0, 260, 20), 1);
    EXPECT_EQ(ScrollMax(flat, 5), 5);
    struct Case {
        int from, code, thumb, want;
    } cases[] = {{0, 0, 0, 0}, {3, 1, 0, 4}, {4, 1, 0, 4}, {3, 2, 0, 0}, {1, 3, 0, 4},
                 {0, 3, 0, 3}, {2, 5, 1, 1}, {2, 6, 0, 0}, {0, 7, 0, 4}, {2, 8, 0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(HScroll(g, 45, c.from, c.code, c.thumb), c.want) << c.from << " code " << c.code;
}

} // namespace
