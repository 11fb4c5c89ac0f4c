// Task list lines: a finish and an add within one tick keep the same count, but the selection
// still names the tasks the user saw.
#include "TaskListModel.h"

#include <gtest/gtest.h>

TEST(TaskListModel, SelectionNamesTasksNotPositions) {
    CTaskListModel m;
    EXPECT_TRUE(m.Update({{1, "Transfiriendo a"}, {2, "Transfiriendo b"}}));
    EXPECT_FALSE(m.Update({{1, "Transfiriendo a"}, {2, "Transfiriendo b"}}));
    // The user selects line 1 (task 2); task 1 starts and task 3 is added at the head.
    const auto keys = m.KeysAt({1});
    EXPECT_TRUE(m.Update({{3, "Transfiriendo c"}, {2, "Transfiriendo b"}}));
    EXPECT_EQ(keys, std::vector<std::uint64_t>{2});
    EXPECT_EQ(m.KeysAt({0, 1, 7, -1}), (std::vector<std::uint64_t>{3, 2}));
}

TEST(TaskListModel, AnEmptyQueueIsListedOnce) {
    CTaskListModel m;
    EXPECT_TRUE(m.Update({}));
    EXPECT_FALSE(m.Update({}));
    EXPECT_TRUE(m.Lines().empty());
}
