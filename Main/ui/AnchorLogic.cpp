// Anchor bookkeeping of device pages. Which edges count from the far side is kept with the
// anchor's flags, so an edge that touches the client edge (offset 0) keeps following it.
#include "AnchorLogic.h"

void CAnchorLogic::AddAnchor(int id, int flags, const ui::Rect& c, const ui::Rect& cl) {
    CAnchorInfo a;
    a.id = id;
    a.flags = flags;
    a.left = (flags & ANCHOR_LEFT) ? c.left : cl.left + c.left - cl.right;
    a.top = (flags & ANCHOR_TOP) ? c.top : cl.top + c.top - cl.bottom;
    a.right = (flags & ANCHOR_RIGHT) ? cl.left + c.right - cl.right : c.right;
    a.bottom = (flags & ANCHOR_BOTTOM) ? cl.top + c.bottom - cl.bottom : c.bottom;
    m_anchors.push_back(a);
}

std::vector<CAnchorPlacement> CAnchorLogic::Layout(int w, int h) const {
    std::vector<CAnchorPlacement> out;
    out.reserve(m_anchors.size());
    for (const CAnchorInfo& a : m_anchors) {
        CAnchorPlacement p;
        p.id = a.id;
        p.rect.left = a.left + (a.LeftFromFar() ? w : 0);
        p.rect.right = a.right + (a.RightFromFar() ? w : 0);
        p.rect.top = a.top + (a.TopFromFar() ? h : 0);
        p.rect.bottom = a.bottom + (a.BottomFromFar() ? h : 0);
        p.visible = p.rect.Width() > 0 && p.rect.Height() > 0 && p.rect.right <= w && p.rect.bottom <= h;
        out.push_back(p);
    }
    return out;
}
