// The task list dialog's lines: one per queued task, each with the task's key, so a selection
// always names the tasks the user saw even when the queue changed between two timer ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CTaskLine {
    std::uint64_t key = 0; // names its task while that task is queued
    std::string text;
};

class CTaskListModel {
public:
    // The queue as it is now, head first. True when the lines changed (the list box is refilled).
    bool Update(const std::vector<CTaskLine>& queue);
    const std::vector<CTaskLine>& Lines() const { return m_lines; }
    // The keys of the selected line positions; positions outside the list are ignored.
    std::vector<std::uint64_t> KeysAt(const std::vector<int>& selectedPositions) const;

private:
    std::vector<CTaskLine> m_lines;
    bool m_filled = false;
};
