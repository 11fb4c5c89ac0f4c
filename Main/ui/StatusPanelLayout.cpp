// Status panel geometry.
#include "StatusPanelLayout.h"

#include <algorithm>
#include <cmath>

CStatusPanelLayout ComputeStatusPanelLayout(const ui::Rect& r, float progress, const CStatusPanelMetrics& m) {
    CStatusPanelLayout l;
    const int x0 = r.left + m.leftEndWidth + 10;
    const int x1 = r.right - m.rightEndWidth + 10;
    const int barRight = x1 - 172;
    l.cancel = {barRight, (r.top + r.bottom - m.cancelHeight) / 2, barRight + m.cancelWidth,
                (r.top + r.bottom + m.cancelHeight) / 2};
    // The text runs on over the plain right end of the panel: at the default size the space left
    // of the end alone holds a dozen characters, too few for a file name.
    l.text = ui::Rect{l.cancel.right, r.top, std::max(x1, r.right - 10), r.bottom}.Deflate(6);
    l.track = {x0, r.top, barRight, r.bottom};
    float p = progress;
    if (std::isnan(p) || p < 0)
        p = 0;
    if (p >= 1)
        p = 1;
    l.fill = {x0, r.top, x0 + static_cast<int>((barRight - x0) * p), r.bottom};
    return l;
}
