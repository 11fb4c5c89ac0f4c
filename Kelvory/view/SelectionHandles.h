// The eight resize handles of a selected object, in device pixels: 0 top-left, 1 top-centre,
// 2 top-right, 3 middle-left, 4 middle-right, 5 bottom-left, 6 bottom-centre, 7 bottom-right.
// Each is a 7 x 7 square centred on its point; the same squares serve hit-testing.
#pragma once

#include "MetricMapping.h"

#include <array>

namespace kelvory {

constexpr int kHandleHalf = 3;

// p1, p2: the device points of the zoomed (left, top) and (right, bottom).
std::array<DevicePoint, 8> HandlePoints(DevicePoint p1, DevicePoint p2);
// The handle whose square holds the point, or -1.
int HitHandle(const std::array<DevicePoint, 8>& handles, DevicePoint at);

} // namespace kelvory
