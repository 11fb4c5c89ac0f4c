// Device tab strip state and carousel layout.
#include "TabStripModel.h"

void CTabStripModel::AddTab(const std::string& name, const GUID& id, int width) {
    CTabEntry e;
    e.name = name;
    e.id = id;
    e.width = width;
    m_tabs.push_back(e);
}

void CTabStripModel::RemoveAllTabs() {
    m_tabs.clear();
    m_drawOrder.clear();
}

void CTabStripModel::ClampSelection() {
    const int n = static_cast<int>(m_tabs.size());
    if (m_selected >= n)
        m_selected = n > 0 ? n - 1 : 0;
    if (m_selected < 0)
        m_selected = 0;
}

GUID CTabStripModel::GetSelectedId() const {
    return HasSelection() ? m_tabs[static_cast<std::size_t>(m_selected)].id : GUID_NULL;
}

void CTabStripModel::SelectById(const GUID& id) {
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].id == id) {
            m_selected = static_cast<int>(i);
            return;
        }
    }
}

bool CTabStripModel::OnMouseMove(ui::Point p) {
    bool changed = false;
    auto set = [&](bool& hot, const ui::Rect& r) {
        const bool now = r.Contains(p);
        changed |= now != hot;
        hot = now;
    };
    for (CTabEntry& t : m_tabs)
        set(t.hot, t.rect);
    set(m_left.hot, m_left.rect);
    set(m_right.hot, m_right.rect);
    return changed;
}

void CTabStripModel::OnLButtonDown(ui::Point p) {
    const int n = static_cast<int>(m_tabs.size());
    for (int i = 0; i < n; ++i) {
        if (m_tabs[static_cast<std::size_t>(i)].rect.Contains(p))
            m_selected = i;
    }
    if (n == 0)
        return;
    if (m_right.rect.Contains(p))
        m_selected = (m_selected + 1) % n;
    if (m_left.rect.Contains(p))
        m_selected = (m_selected + n - 1) % n;
}

void CTabStripModel::Layout(const ui::Rect& s, const ui::Rect& page) {
    m_drawOrder.clear();
    if (!HasSelection())
        return;
    const int n = static_cast<int>(m_tabs.size());
    const int rowBottom = page.top + 5;
    const int sel = m_selected;
    const int w = m_tabs[static_cast<std::size_t>(sel)].width;
    m_box = {(s.left + s.right - (w + 48)) / 2, s.top, (s.left + s.right + w + 48) / 2, rowBottom};

    const int leftLimit = s.left + m_left.iconWidth + 16;
    const int rightLimit = s.right - m_left.iconWidth - 16;

    // Walk back from the selected tab while its predecessors fit left of the box.
    int x = m_box.left;
    int current = sel;
    for (int counter = 0;;) {
        const int prev = (current + n - 1) % n;
        ++counter;
        const int candidate = x - (m_tabs[static_cast<std::size_t>(prev)].width + 16);
        if (candidate <= leftLimit || counter >= n)
            break;
        x = candidate;
        current = prev;
    }

    if (n >= 2) {
        m_left.rect = {s.left, s.top, s.left + m_left.iconWidth + 16, rowBottom};
        m_right.rect = {s.right - m_right.iconWidth - 16, s.top, s.right, rowBottom};
    } else {
        m_left.rect = {};
        m_right.rect = {};
    }

    for (int k = 0, i = current; k < n; ++k, i = (i + 1) % n) {
        CTabEntry& t = m_tabs[static_cast<std::size_t>(i)];
        t.rect = {};
        const int right = x + t.width + (i == sel ? 48 : 16);
        if (x > leftLimit && right < rightLimit) {
            if (i == sel)
                t.hot = false;
            t.rect = {x, s.top, right, rowBottom};
            m_drawOrder.push_back(i);
        }
        x = right;
    }
}
