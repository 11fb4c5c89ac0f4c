// Anchoring of a page's child controls to the page edges: each control keeps its distances to
// the edges it is anchored to when the page is resized.
#pragma once

#include "ui/Rect.h"

#include <vector>

enum AnchorFlags {
    ANCHOR_LEFT = 1,   // the left edge keeps its distance from the left side
    ANCHOR_TOP = 2,    // the top edge keeps its distance from the top
    ANCHOR_RIGHT = 4,  // the right edge keeps its distance from the right side
    ANCHOR_BOTTOM = 8, // the bottom edge keeps its distance from the bottom
};

// One anchored control. A coordinate is a distance from the left or top client edge, or, when
// its edge follows the far side, an offset (zero or negative) from the right or bottom edge.
struct CAnchorInfo {
    int id = 0;
    int flags = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool LeftFromFar() const { return !(flags & ANCHOR_LEFT); }
    bool TopFromFar() const { return !(flags & ANCHOR_TOP); }
    bool RightFromFar() const { return (flags & ANCHOR_RIGHT) != 0; }
    bool BottomFromFar() const { return (flags & ANCHOR_BOTTOM) != 0; }
};

// Where a control goes after a resize, and whether it is shown.
struct CAnchorPlacement {
    int id = 0;
    ui::Rect rect;
    bool visible = false;
};

class CAnchorLogic {
public:
    // `control` in the parent's client coordinates, `client` the parent's client rectangle.
    void AddAnchor(int id, int flags, const ui::Rect& control, const ui::Rect& client);
    // The controls' places for a client area of width x height, in the order they were added.
    // A control that would be empty or reach past the client area is hidden.
    std::vector<CAnchorPlacement> Layout(int width, int height) const;

    const std::vector<CAnchorInfo>& Anchors() const { return m_anchors; }

private:
    std::vector<CAnchorInfo> m_anchors;
};
