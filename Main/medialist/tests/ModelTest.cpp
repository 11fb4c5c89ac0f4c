// The list's state: stale information results dropped, check marks kept by path across a
// re-listing, the check-column header toggle, and the rename on disk.
#include "TestFolder.h"

#include "medialist/MediaListModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace medialist {

using test::MakeFile;
using test::MakeFolder;
using test::Shell;

TEST(MediaListModel, DropsResultsOfAnEarlierListing) {
    const std::string dir = MakeFolder("model-stale");
    MakeFile(dir + "/a.mp4");
    MakeFile(dir + "/b.mp4");
    MediaListModel model;
    EXPECT_TRUE(model.ItemMode());
    ASSERT_TRUE(model.ShowFolder(dir));
    EXPECT_FALSE(model.ItemMode());
    auto requests = model.InfoRequests();
    ASSERT_EQ(requests.size(), 2u);
    MediaInfoResult r;
    r.generation = model.Generation();
    r.rowKey = requests[1].rowKey;
    r.path = requests[1].file.path;
    r.caption = "b.mp4\nDuración:\t0:02";
    EXPECT_EQ(model.ApplyInfo(r), 1);
    EXPECT_EQ(model.Rows()[1].caption, r.caption);

    ASSERT_TRUE(model.Refresh());
    EXPECT_EQ(model.ApplyInfo(r), -1) << "old generation";
    r.generation = model.Generation();
    EXPECT_EQ(model.ApplyInfo(r), -1) << "row key of the old listing";
    r.rowKey = model.InfoRequests()[1].rowKey;
    EXPECT_EQ(model.ApplyInfo(r), 1);
    // A row the page put in front breaks the key order; the row is still found.
    model.AddImageItem(0, "page row", nullptr);
    EXPECT_EQ(model.ApplyInfo(r), 2);
    EXPECT_EQ(model.Rows()[0].caption, "page row");
}

TEST(MediaListModel, ChecksSurviveARelistingByPath) {
    const std::string dir = MakeFolder("model-checks");
    for (const char* f : {"a.mp4", "b.mp4", "c.mp4"})
        MakeFile(dir + "/" + f);
    std::filesystem::create_directory(dir + "/sub");
    MediaListModel model;
    ASSERT_TRUE(model.ShowFolder(dir));
    model.SetChecked(2, true); // b.mp4 (row 0 is the folder)
    MakeFile(dir + "/0-new.mp4"); // shifts every row down by one
    ASSERT_TRUE(model.Refresh());
    EXPECT_EQ(model.CheckedPaths(), std::vector<std::string>{dir + "/b.mp4"});
    EXPECT_EQ(model.CheckedRows(), std::vector<int>{3});

    model.ToggleAllChecks(); // not all checked: all file rows checked
    EXPECT_EQ(model.CheckedRows(), (std::vector<int>{1, 2, 3, 4}));
    model.ToggleAllChecks(); // all checked: all unchecked
    EXPECT_TRUE(model.CheckedRows().empty());

    model.SetChecked(1, true);
    ASSERT_TRUE(model.ShowFolder(dir + "/sub"));
    ASSERT_TRUE(model.GoUpOneFolder());
    EXPECT_TRUE(model.CheckedRows().empty()) << "marks belong to one folder's listing";
}

TEST(MediaListModel, RenameUsesThePathItBeganOnAndAnyRelistingCancelsIt) {
    const std::string dir = MakeFolder("model-rename");
    MakeFile(dir + "/b.mp4");
    MediaListModel model;
    ASSERT_TRUE(model.ShowFolder(dir));
    ASSERT_TRUE(model.BeginRename(0));
    EXPECT_EQ(EditableName(model.RenamePath()), "b");
    MakeFile(dir + "/a.mp4");
    ASSERT_TRUE(model.Refresh()); // a task ended: the rows moved
    EXPECT_FALSE(model.Renaming());
    EXPECT_EQ(model.EndRename("z"), RenameOutcome::Unchanged);
    EXPECT_TRUE(std::filesystem::exists(dir + "/a.mp4"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/b.mp4"));

    ASSERT_TRUE(model.BeginRename(1)); // b.mp4
    MakeFile(dir + "/0.mp4");          // a file appears without a re-listing
    EXPECT_EQ(model.EndRename("renamed"), RenameOutcome::Renamed);
    EXPECT_EQ(Shell("cd '" + dir + "' && ls"), "0.mp4\na.mp4\nrenamed.mp4");
    EXPECT_EQ(model.Rows().size(), 3u) << "listed anew after the move";
    EXPECT_FALSE(model.BeginRename(-1));
}

TEST(FileRename, NamesAndOutcomes) {
    EXPECT_EQ(EditableName("/v/clip.final.mp4"), "clip.final");
    EXPECT_EQ(EditableName("/v.d/noext"), "noext");
    EXPECT_EQ(RenamedPath("/v/clip.final.mp4", "x"), "/v/x.mp4");
    EXPECT_EQ(RenamedPath("/v.d/noext", "y"), "/v.d/y");

    const std::string dir = MakeFolder("rename-cases");
    const struct {
        const char* name;
        RenameOutcome outcome;
    } cases[] = {
        {"", RenameOutcome::InvalidName},       {".", RenameOutcome::InvalidName},
        {"..", RenameOutcome::InvalidName},     {"../up", RenameOutcome::InvalidName},
        {"sub/x", RenameOutcome::InvalidName},  {"clip", RenameOutcome::Unchanged},
        {"other", RenameOutcome::AlreadyExists}, {"new name ñ", RenameOutcome::Renamed},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        MakeFile(dir + "/clip.mp4");
        std::ofstream(dir + "/other.mp4") << "keep me";
        EXPECT_EQ(RenameMediaFile(dir + "/clip.mp4", c.name), c.outcome) << c.name;
        if (c.outcome == RenameOutcome::Renamed) {
            EXPECT_EQ(Shell("cd '" + dir + "' && ls"), "new name ñ.mp4\nother.mp4");
        } else {
            EXPECT_EQ(Shell("cd '" + dir + "' && ls"), "clip.mp4\nother.mp4") << c.name;
            EXPECT_EQ(Shell("cat '" + dir + "/other.mp4'"), "keep me");
        }
    }
    std::string detail;
    EXPECT_EQ(RenameMediaFile(dir + "/gone.mp4", "x", nullptr, &detail), RenameOutcome::Failed);
    EXPECT_FALSE(detail.empty());
}

} // namespace medialist
