// The high-metric mapping: zoom truncation and logical/device conversions.
#include "MetricMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvory {

namespace {

constexpr double kUnitsPerInch = 2540.0;

int SaturatedInt(double v) {
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(std::clamp(v, lo, hi));
}

} // namespace

float ClampZoom(float zoom) {
    if (std::isnan(zoom))
        return 1.0f;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

std::int32_t Zoomed(std::int64_t value, float zoom) {
    return SaturatedInt(std::trunc(static_cast<double>(value) * static_cast<double>(zoom)));
}

MetricMapping::MetricMapping(double dpiX, double dpiY, DevicePoint origin)
    : dpiX_(dpiX > 0 ? dpiX : 96), dpiY_(dpiY > 0 ? dpiY : 96), origin_(origin) {}

DevicePoint MetricMapping::LogicalToDevice(std::int64_t x, std::int64_t y) const {
    return {SaturatedInt(origin_.x + std::round(static_cast<double>(x) * dpiX_ / kUnitsPerInch)),
            SaturatedInt(origin_.y - std::round(static_cast<double>(y) * dpiY_ / kUnitsPerInch))};
}

void MetricMapping::DeviceToLogical(DevicePoint p, std::int32_t& x, std::int32_t& y) const {
    x = SaturatedInt(std::trunc(static_cast<double>(p.x - origin_.x) * kUnitsPerInch / dpiX_));
    y = SaturatedInt(std::trunc(static_cast<double>(origin_.y - p.y) * kUnitsPerInch / dpiY_));
}

int MetricMapping::LengthToDevice(std::int64_t units, bool vertical) const {
    return SaturatedInt(std::round(static_cast<double>(units) * (vertical ? dpiY_ : dpiX_) / kUnitsPerInch));
}

std::int32_t MetricMapping::LengthToLogical(int pixels, bool vertical) const {
    return SaturatedInt(std::trunc(static_cast<double>(pixels) * kUnitsPerInch / (vertical ? dpiY_ : dpiX_)));
}

QTransform MetricMapping::Transform() const {
    return QTransform(dpiX_ / kUnitsPerInch, 0, 0, -dpiY_ / kUnitsPerInch, origin_.x, origin_.y);
}

} // namespace kelvory
