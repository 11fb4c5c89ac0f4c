// Folder listings checked against `find` on fixtures with set modification times: folders
// first, hidden and unsupported entries dropped, audio only when asked, order by date.
#include "TestFolder.h"

#include "medialist/MediaListing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace medialist {

using test::MakeFile;
using test::MakeFolder;
using test::Shell;

namespace {

std::vector<std::string> Names(const std::vector<MediaRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.displayName);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(MediaListing, FoldersFirstThenSupportedFiles) {
    const std::string dir = MakeFolder("listing-basic");
    for (const char* f : {"b.mpg", "a.MP4", "c.wav", "d.txt", ".hidden.mp4", "noext", ".mp4"})
        MakeFile(dir + "/" + f);
    std::filesystem::create_directory(dir + "/x");
    std::filesystem::create_directory(dir + "/.git");
    std::filesystem::create_directory(dir + "/w.dir");
    std::filesystem::create_directory(dir + "/clip.avi");

    MediaListOptions options;
    std::vector<MediaRow> rows;
    ASSERT_TRUE(ListMediaFolder(dir, options, &rows));
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"clip.avi", "w.dir", "x", "a.MP4", "b.mpg"}));
    EXPECT_EQ(rows[2].caption, "x\nCarpeta");
    EXPECT_EQ(rows[2].kind, MEDIAROW_FOLDER);
    EXPECT_FALSE(rows[2].needsInfo);
    EXPECT_EQ(rows[3].kind, MEDIAROW_VIDEO);
    EXPECT_TRUE(rows[3].needsInfo);
    EXPECT_EQ(rows[3].path, dir + "/a.MP4");
    const std::string date = Shell("date -d @$(stat -c %Y '" + dir + "/a.MP4') +%d.%m.%Y");
    EXPECT_EQ(rows[3].caption, "a.MP4\nLeyendo información del archivo...\nFecha:\t" + date);

    options.showAudio = true;
    ASSERT_TRUE(ListMediaFolder(dir, options, &rows));
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"clip.avi", "w.dir", "x", "a.MP4", "b.mpg", "c.wav"}));
    EXPECT_EQ(rows.back().kind, MEDIAROW_AUDIO);

    // Without folders, a folder is judged by its name like a file.
    options.showFolders = false;
    ASSERT_TRUE(ListMediaFolder(dir, options, &rows));
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"a.MP4", "b.mpg", "c.wav", "clip.avi"}));

    options.showVideo = false;
    ASSERT_TRUE(ListMediaFolder(dir, options, &rows));
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"c.wav"}));

    EXPECT_FALSE(ListMediaFolder(dir + "/missing", options, &rows));
    EXPECT_TRUE(rows.empty());
}

TEST(MediaListing, SortByDateKeepsNameOrderForEqualTimes) {
    const std::string dir = MakeFolder("listing-date");
    MakeFile(dir + "/ten.mp4", "2026-03-01 10:00:00");
    MakeFile(dir + "/nine.mp4", "2026-03-01 09:00:00");
    MakeFile(dir + "/eleven.mp4", "2026-03-01 11:00:00");
    MakeFile(dir + "/b-same.mp4", "2026-03-01 10:00:00");
    MakeFile(dir + "/a-same.mp4", "2026-03-01 10:00:00");
    std::filesystem::create_directory(dir + "/sub");
    MediaListOptions options;
    options.sortByDate = true;
    std::vector<MediaRow> rows;
    ASSERT_TRUE(ListMediaFolder(dir, options, &rows));
    EXPECT_EQ(Names(rows),
              (std::vector<std::string>{"sub", "nine.mp4", "a-same.mp4", "b-same.mp4", "ten.mp4", "eleven.mp4"}));
    // The same files ordered by find: stable sort of the name-sorted files by time.
    const auto expected = Lines(Shell("cd '" + dir + "' && find . -mindepth 1 -maxdepth 1 -type f ! -name '.*' "
                                    "-printf '%T@ %f\\n' | LC_ALL=C sort -k2,2 | sort -s -n -k1,1 | cut -d' ' -f2"));
    const auto names = Names(rows);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()), expected);
    for (const auto& r : rows) {
        if (r.kind == MEDIAROW_VIDEO) {
            EXPECT_EQ(std::to_string(r.mtime), Shell("stat -c %Y '" + r.path + "'"));
        }
    }
}

} // namespace medialist
