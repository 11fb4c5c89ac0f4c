// Handle points and their hit test.
#include "SelectionHandles.h"

namespace kelvory {

std::array<DevicePoint, 8> HandlePoints(DevicePoint a, DevicePoint b) {
    const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    return {{{a.x, a.y}, {mx, a.y}, {b.x - 1, a.y}, {a.x, my}, {b.x - 1, my}, {a.x, b.y - 1}, {mx, b.y - 1},
             {b.x - 1, b.y - 1}}};
}

int HitHandle(const std::array<DevicePoint, 8>& handles, DevicePoint at) {
    for (int i = 0; i < 8; ++i) {
        const DevicePoint h = handles[static_cast<std::size_t>(i)];
        if (at.x >= h.x - kHandleHalf && at.x <= h.x + kHandleHalf && at.y >= h.y - kHandleHalf &&
            at.y <= h.y + kHandleHalf)
            return i;
    }
    return -1;
}

} // namespace kelvory
