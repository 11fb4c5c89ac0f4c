// The high-metric mapping, zoom truncation and the selection handles.
#include "MetricMapping.h"
#include "SelectionHandles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvory;

TEST(Zoom, TruncatesTowardZeroAndSaturates) {
    struct Case {
        std::int64_t value;
        float zoom;
        std::int32_t expected;
    } cases[] = {
        {11700, 1.2f, 14040}, {-11700, 1.2f, -14040}, {999, 0.5f, 499}, {-999, 0.5f, -499},
        {1, 0.999f, 0},       {std::numeric_limits<std::int32_t>::max(), 20.0f, std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<std::int32_t>::min(), 20.0f, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zoomed(c.value, c.zoom), c.expected) << c.value << " x " << c.zoom;
}

TEST(Zoom, IsClampedToItsRange) {
    EXPECT_FLOAT_EQ(ClampZoom(0.0f), 0.05f);
    EXPECT_FLOAT_EQ(ClampZoom(-3.0f), 0.05f);
    EXPECT_FLOAT_EQ(ClampZoom(1e30f), 20.0f);
    EXPECT_FLOAT_EQ(ClampZoom(std::numeric_limits<float>::infinity()), 20.0f);
    EXPECT_FLOAT_EQ(ClampZoom(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_FLOAT_EQ(ClampZoom(1.2f), 1.2f);
}

TEST(MetricMapping, ConvertsBothWaysWithYUpward) {
    struct Case {
        double dpi;
        DevicePoint origin;
        std::int32_t x, y;
        DevicePoint device;
    } cases[] = {
        {254, {0, 0}, 1000, -1000, {100, 100}}, // 10 pixels per millimetre
        {254, {0, 0}, 11700, -11700, {1170, 1170}},
        {96, {0, 0}, 2540, -2540, {96, 96}},
        {96, {-50, -20}, 2540, 0, {46, -20}}, // scrolled by (50, 20)
        {96, {0, 0}, 13, -13, {0, 0}},        // 0.49 pixel rounds to 0
        {96, {0, 0}, 14, -14, {1, 1}},        // 0.53 pixel rounds to 1
    };
    for (const Case& c : cases) {
        const MetricMapping map(c.dpi, c.dpi, c.origin);
        EXPECT_EQ(map.LogicalToDevice(c.x, c.y), c.device) << c.x << "," << c.y << " at " << c.dpi;
    }
    const MetricMapping map(96, 96, {-50, -20});
    std::int32_t x = 0, y = 0;
    map.DeviceToLogical({46, -20}, x, y);
    EXPECT_EQ(x, 2540);
    EXPECT_EQ(y, 0);
    map.DeviceToLogical({-49, -19}, x, y); // 1 pixel = 26.46 units, truncated
    EXPECT_EQ(x, 26);
    EXPECT_EQ(y, -26);
    EXPECT_EQ(map.LengthToDevice(11700), 442);
    EXPECT_EQ(map.LengthToLogical(442), 11694);
    EXPECT_EQ(MetricMapping(0, -1).DpiX(), 96); // a device without a DPI counts as 96
}

TEST(MetricMapping, TransformMatchesThePointConversion) {
    const MetricMapping map(254, 127, {7, 9});
    const QPointF p = map.Transform().map(QPointF(1000, -2000));
    const DevicePoint d = map.LogicalToDevice(1000, -2000);
    EXPECT_DOUBLE_EQ(p.x(), d.x);
    EXPECT_DOUBLE_EQ(p.y(), d.y);
}

TEST(SelectionHandles, PointsAndHitTest) {
    const auto h = HandlePoints({10, 20}, {50, 80});
    const std::array<DevicePoint, 8> expected{
        {{10, 20}, {30, 20}, {49, 20}, {10, 50}, {49, 50}, {10, 79}, {30, 79}, {49, 79}}};
    EXPECT_EQ(h, expected);
    struct Hit {
        DevicePoint at;
        int handle;
    } hits[] = {{{10, 20}, 0}, {{13, 23}, 0}, {{14, 20}, -1}, {{7, 17}, 0}, {{33, 17}, 1},
                {{52, 82}, 7}, {{53, 79}, -1}, {{30, 50}, -1}, {{46, 53}, 4}};
    for (const Hit& c : hits)
        EXPECT_EQ(HitHandle(h, c.at), c.handle) << c.at.x << "," << c.at.y;
}
