// Task list lines keyed by task.
#include "TaskListModel.h"

bool CTaskListModel::Update(const std::vector<CTaskLine>& queue) {
    bool same = m_filled && queue.size() == m_lines.size();
    for (std::size_t i = 0; same && i < queue.size(); ++i)
        same = queue[i].key == m_lines[i].key && queue[i].text == m_lines[i].text;
    m_filled = true;
    if (same)
        return false;
    m_lines = queue;
    return true;
}

std::vector<std::uint64_t> CTaskListModel::KeysAt(const std::vector<int>& positions) const {
    std::vector<std::uint64_t> keys;
    for (int p : positions) {
        if (p >= 0 && static_cast<std::size_t>(p) < m_lines.size())
            keys.push_back(m_lines[static_cast<std::size_t>(p)].key);
    }
    return keys;
}
