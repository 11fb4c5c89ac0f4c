// Main view layout; every division truncates toward zero as C++ integer division does.
#include "ViewLayout.h"

CViewLayout ComputeViewLayout(int cx, int cy, int H, int T) {
    CViewLayout l;
    const int bottom = cy - H - 8;
    const int mid = kTransferButtonSize;
    l.mainArea = {0, 0, cx, cy - H};
    l.sourceStrip = {8, 8, (cx - mid) / 2, bottom};
    l.sourcePageArea = {8, 8 + T, (cx - mid) / 2, bottom};
    l.targetStrip = {(cx + mid) / 2, 8, cx - 8, bottom};
    l.targetPageArea = {(cx + mid) / 2, 8 + T, cx - 8, bottom};
    const int bl = (cx - mid) / 2;
    const int bt = cy / 2 - H;
    l.transferButton = {bl, bt, bl + mid, bt + mid};
    l.statusPanel = {0, cy - H, cx, cy};
    return l;
}
