// The high-metric mapping of the cover view and of printing: one logical unit is 0.01 mm, y grows
// upward, and a viewport origin (device pixels) shifts the whole picture. Canvas values are
// zoomed by truncation toward zero; conversions to and from device pixels round to the nearest
// pixel as the platform's do. The pixels per millimetre come from the device's logical DPI.
#pragma once

#include <QTransform>

#include <cstdint>

namespace kelvory {

// Zoom factors outside this range are clamped, so zoomed coordinates stay inside int32.
constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 20.0f;
float ClampZoom(float zoom);

// value x zoom, truncated toward zero and saturated to the int32 range.
std::int32_t Zoomed(std::int64_t value, float zoom);

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

class MetricMapping {
public:
    // dpi: the device's logical dots per inch (96 when not positive); origin: the device point of
    // the logical origin.
    explicit MetricMapping(double dpiX = 96, double dpiY = 96, DevicePoint origin = {});

    double DpiX() const { return dpiX_; }
    double DpiY() const { return dpiY_; }
    DevicePoint Origin() const { return origin_; }
    void SetOrigin(DevicePoint origin) { origin_ = origin; }

    DevicePoint LogicalToDevice(std::int64_t x, std::int64_t y) const;
    // Back from device pixels, truncating toward zero.
    void DeviceToLogical(DevicePoint p, std::int32_t& x, std::int32_t& y) const;
    // A length in logical units as pixels (rounded) and a pixel length as logical units
    // (truncated).
    int LengthToDevice(std::int64_t units, bool vertical = false) const;
    std::int32_t LengthToLogical(int pixels, bool vertical = false) const;

    // The painter transform from logical units to device pixels.
    QTransform Transform() const;

private:
    double dpiX_;
    double dpiY_;
    DevicePoint origin_;
};

} // namespace kelvory
