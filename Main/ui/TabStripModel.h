// The state and geometry of one device tab strip: the tabs in the order they were added, the
// selected position, the hover flags, and where each tab and arrow goes. The selected tab sits in
// a raised box in the middle; its predecessors fill the room on its left like a carousel that
// wraps around the list, its successors the room on its right. The painter draws what this
// computes and hands mouse positions to it.
#pragma once

#include "core/Guid.h"
#include "ui/Rect.h"

#include <string>
#include <vector>

struct CTabEntry {
    std::string name;
    GUID id{};
    // The larger of the icon's width and the name's width in the strip's font.
    int width = 0;
    ui::Rect rect; // where it was last drawn; empty when it was not
    bool hot = false;
};

struct CTabArrow {
    int iconWidth = 32;
    ui::Rect rect;
    bool hot = false;
};

class CTabStripModel {
public:
    void AddTab(const std::string& name, const GUID& id, int width);
    // Deletes every tab; the selected position is kept.
    void RemoveAllTabs();
    // After a rebuild: a selected position past the end moves to the last tab.
    void ClampSelection();

    GUID GetSelectedId() const;
    void SelectById(const GUID& id);
    int GetSelectedIndex() const { return m_selected; }
    bool HasSelection() const { return m_selected >= 0 && m_selected < static_cast<int>(m_tabs.size()); }

    // Hover flags of every tab and both arrows; true when one of them changed.
    bool OnMouseMove(ui::Point p);
    // A click on a tab selects it; on an arrow steps the selection (wrapping around).
    void OnLButtonDown(ui::Point p);

    // Places the tabs for the strip and page areas; the order of the visible tabs from left to
    // right is kept in DrawOrder().
    void Layout(const ui::Rect& strip, const ui::Rect& pageArea);

    // The raised box behind the selected tab (valid after Layout with a selection).
    const ui::Rect& SelectedBox() const { return m_box; }
    const std::vector<CTabEntry>& Tabs() const { return m_tabs; }
    const std::vector<int>& DrawOrder() const { return m_drawOrder; }
    const CTabArrow& LeftArrow() const { return m_left; }
    const CTabArrow& RightArrow() const { return m_right; }
    bool ArrowsShown() const { return m_tabs.size() >= 2; }

private:
    std::vector<CTabEntry> m_tabs;
    CTabArrow m_left;
    CTabArrow m_right;
    int m_selected = 0;
    ui::Rect m_box;
    std::vector<int> m_drawOrder;
};
