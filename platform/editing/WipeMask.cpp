// The wipe masks. Edge and corner wipes are direct formulas in (u, v); shapes growing from the
// centre are outlines (polygons, circles, ellipses, super-ellipses) whose scale at each pixel is
// divided by the scale that covers the whole frame; the angular families measure the angle about
// their centre or pivot from where the wipe starts.
#include "editing/WipeMask.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace editing {
namespace {

constexpr double kPi = std::numbers::pi;

struct Point {
    double x, y;
};

// The ray from the origin in direction (dx, dy) against a closed outline: the distance to the
// nearest crossing (the outline's radius in that direction).
double PolygonRadius(const std::vector<Point>& poly, double dx, double dy) {
    double best = 1e9;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double den = dx * ey - dy * ex;
        if (std::fabs(den) < 1e-12)
            continue;
        const double t = (a.x * ey - a.y * ex) / den;
        const double s = (a.x * dy - a.y * dx) / den;
        if (t > 1e-12 && s >= -1e-9 && s <= 1 + 1e-9)
            best = std::min(best, t);
    }
    return best;
}

std::vector<Point> Regular(int n, double rotation, double radiusX = 1, double radiusY = 1) {
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) {
        const double a = rotation + 2 * kPi * i / n;
        p.push_back({radiusX * std::cos(a), radiusY * std::sin(a)});
    }
    return p;
}

std::vector<Point> Star(int points, double inner) {
    std::vector<Point> p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -kPi / 2 + kPi * i / points;
        const double r = i % 2 ? inner : 1.0;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

std::vector<Point> Eye(bool vertical) {
    std::vector<Point> p;
    const int n = 48;
    for (int i = 0; i <= n; ++i) {
        const double x = -1 + 2.0 * i / n;
        p.push_back({x, -0.6 * (1 - x * x)});
    }
    for (int i = n - 1; i > 0; --i) {
        const double x = -1 + 2.0 * i / n;
        p.push_back({x, 0.6 * (1 - x * x)});
    }
    if (vertical)
        for (Point& q : p)
            std::swap(q.x, q.y);
    return p;
}

std::vector<Point> Heart() {
    std::vector<Point> p;
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        p.push_back({x / 17.0, (y - 6.0) / 17.0}); // about the middle of its height
    }
    return p;
}

std::vector<Point> Keyhole() {
    std::vector<Point> p;
    const double cy = -0.3, r = 0.6;
    for (int i = 0; i <= 40; ++i) {
        const double a = (120.0 + 300.0 * i / 40) * kPi / 180; // around the top, y down
        p.push_back({r * std::cos(a), cy + r * std::sin(a)});
    }
    p.push_back({0.7, 1});
    p.push_back({-0.7, 1});
    return p;
}

using Radius = std::function<double(double dx, double dy)>;

// A shape growing from the centre: the pixel's scale over the scale that covers the frame.
std::function<double(double, double)> Grow(Radius radius) {
    auto raw = [radius](double x, double y) {
        const double d = std::hypot(x, y);
        if (d < 1e-12)
            return 0.0;
        return d / radius(x / d, y / d);
    };
    double cover = 0;
    const int n = 256;
    for (int i = 0; i <= n; ++i) {
        const double t = -1 + 2.0 * i / n;
        for (Point q : {Point{t, -1}, Point{t, 1}, Point{-1, t}, Point{1, t}})
            cover = std::max(cover, raw(q.x, q.y));
    }
    return [raw, cover](double u, double v) { return raw(2 * u - 1, 2 * v - 1) / cover; };
}

std::function<double(double, double)> GrowPolygon(std::vector<Point> poly) {
    return Grow([poly = std::move(poly)](double dx, double dy) { return PolygonRadius(poly, dx, dy); });
}

std::function<double(double, double)> GrowEllipse(double a, double b) {
    return Grow(
        [a, b](double dx, double dy) { return 1 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b)); });
}

std::function<double(double, double)> GrowRounded(double a, double b) {
    return Grow([a, b](double dx, double dy) {
        return 1 / std::pow(std::pow(std::fabs(dx / a), 4) + std::pow(std::fabs(dy / b), 4), 0.25);
    });
}

// Angle (y down, so increasing = clockwise on screen) of (u, v) about a pivot, counted from
// `start` in direction `dir`, in [0, 2 pi).
double Angle(double u, double v, double pu, double pv, double start, double dir) {
    double a = (std::atan2(v - pv, u - pu) - start) * dir;
    a = std::fmod(a, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

// Sweep about a pivot over `range` radians.
double Sweep(double u, double v, double pu, double pv, double start, double dir, double range) {
    double a = Angle(u, v, pu, pv, start, dir);
    if (a > range + 1e-9)
        a = a > (range + 2 * kPi) / 2 ? 0 : range; // just outside the range: the nearer end
    return std::clamp(a / range, 0.0, 1.0);
}

// Unsigned angle from a direction, over `range`.
double Fan(double u, double v, double pu, double pv, double towards, double range) {
    double a = Angle(u, v, pu, pv, towards, 1);
    if (a > kPi)
        a = 2 * kPi - a;
    return std::clamp(a / range, 0.0, 1.0);
}

double Zig(double t) {
    const double f = t * 5 - std::floor(t * 5);
    return 1 - std::fabs(2 * f - 1);
}

double Vee(int code, double u, double v) {
    const double x = std::fabs(2 * u - 1), y = std::fabs(2 * v - 1);
    switch (code) {
    case 61:
        return (v + x / 2) / 1.5;
    case 62:
        return ((1 - u) + y / 2) / 1.5;
    case 63:
        return ((1 - v) + x / 2) / 1.5;
    default:
        return (u + y / 2) / 1.5;
    }
}

constexpr double kUp = -kPi / 2, kRight = 0, kDown = kPi / 2, kLeft = kPi;

std::function<double(double, double)> Build(int code) {
    using F = std::function<double(double, double)>;
    auto ax = [](double u) { return std::fabs(2 * u - 1); };
    switch (code) {
    case 1:
        return [](double u, double) { return u; };
    case 2:
        return [](double, double v) { return v; };
    case 3:
        return [](double u, double v) { return std::max(u, v); };
    case 4:
        return [](double u, double v) { return std::max(1 - u, v); };
    case 5:
        return [](double u, double v) { return std::max(1 - u, 1 - v); };
    case 6:
        return [](double u, double v) { return std::max(u, 1 - v); };
    case 7:
        return [ax](double u, double v) { return std::max(1 - ax(u), 1 - ax(v)); };
    case 8:
        return [ax](double u, double v) { return std::max(ax(u), ax(v)); };
    case 21:
        return [ax](double u, double) { return ax(u); };
    case 22:
        return [ax](double, double v) { return ax(v); };
    case 23:
        return [ax](double u, double v) { return std::max(ax(u), v); };
    case 24:
        return [ax](double u, double v) { return std::max(1 - u, ax(v)); };
    case 25:
        return [ax](double u, double v) { return std::max(ax(u), 1 - v); };
    case 26:
        return [ax](double u, double v) { return std::max(u, ax(v)); };
    case 41:
        return [](double u, double v) { return (u + v) / 2; };
    case 42:
        return [](double u, double v) { return (1 - u + v) / 2; };
    case 43:
        return [ax](double u, double v) { return (ax(u) + 1 - ax(v)) / 2; };
    case 44:
        return [ax](double u, double v) { return (ax(v) + 1 - ax(u)) / 2; };
    case 45:
        return [](double u, double v) { return std::fabs(u - v); };
    case 46:
        return [](double u, double v) { return std::fabs(u + v - 1); };
    case 47:
        return [ax](double u, double v) { return std::min(ax(u), ax(v)); };
    case 48:
        return [ax](double u, double v) { return std::fabs(ax(u) - ax(v)); };
    case 61:
    case 62:
    case 63:
    case 64:
        return [code](double u, double v) { return Vee(code, u, v); };
    case 65:
    case 66:
    case 67:
    case 68:
        return [code](double u, double v) { return std::fabs(2 * Vee(code - 4, u, v) - 1); };
    case 71:
        return [](double u, double v) { return (u + 0.1 * Zig(v)) / 1.1; };
    case 72:
        return [](double u, double v) { return (v + 0.1 * Zig(u)) / 1.1; };
    case 73:
        return [ax](double u, double v) { return (ax(u) + 0.1 * Zig(v)) / 1.1; };
    case 74:
        return [ax](double u, double v) { return (ax(v) + 0.1 * Zig(u)) / 1.1; };
    case 101:
        return [ax](double u, double v) { return std::max(ax(u), ax(v)); };
    case 102:
        return [ax](double u, double v) { return (ax(u) + ax(v)) / 2; };
    case 103:
        return GrowPolygon({{0, -1}, {1, 0.8}, {-1, 0.8}});
    case 104:
        return GrowPolygon({{1, 0}, {-0.8, 1}, {-0.8, -1}});
    case 105:
        return GrowPolygon({{0, 1}, {-1, -0.8}, {1, -0.8}});
    case 107:
        return GrowPolygon({{0, -1}, {1, 1}, {0, 0.4}, {-1, 1}});
    case 108:
        return GrowPolygon({{1, 0}, {-1, 1}, {-0.4, 0}, {-1, -1}});
    case 109:
        return GrowPolygon({{0, 1}, {-1, -1}, {0, -0.4}, {1, -1}});
    case 110:
        return GrowPolygon({{-1, 0}, {1, -1}, {0.4, 0}, {1, 1}});
    case 111:
        return GrowPolygon(Regular(5, kUp));
    case 112:
        return GrowPolygon(Regular(5, kDown));
    case 113:
        return GrowPolygon(Regular(6, 0));
    case 114:
        return GrowPolygon(Regular(6, kUp));
    case 119:
    case 160:
        return [](double u, double v) { return std::hypot(2 * u - 1, 2 * v - 1) / std::sqrt(2.0); };
    case 120:
        return GrowEllipse(1, 0.6);
    case 121:
        return GrowEllipse(0.6, 1);
    case 122:
        return GrowPolygon(Eye(false));
    case 123:
        return GrowPolygon(Eye(true));
    case 124:
        return GrowRounded(1, 0.6);
    case 125:
        return GrowRounded(0.6, 1);
    case 127:
        return GrowPolygon(Star(4, 0.4));
    case 128:
        return GrowPolygon(Star(5, 0.45));
    case 129:
        return GrowPolygon(Star(6, 0.5));
    case 130:
        return GrowPolygon(Heart());
    case 131:
        return GrowPolygon(Keyhole());
    case 201:
    case 202:
    case 203:
    case 204: {
        const double start = kUp + (code - 201) * kPi / 2;
        return [start](double u, double v) { return Angle(u, v, 0.5, 0.5, start, 1) / (2 * kPi); };
    }
    case 205:
        return [](double u, double v) { return std::fmod(Angle(u, v, 0.5, 0.5, kUp, 1), kPi) / kPi; };
    case 206:
        return [](double u, double v) { return std::fmod(Angle(u, v, 0.5, 0.5, kRight, 1), kPi) / kPi; };
    case 207:
        return
            [](double u, double v) { return std::fmod(Angle(u, v, 0.5, 0.5, kUp, 1), kPi / 2) / (kPi / 2); };
    case 211:
        return [](double u, double v) { return Fan(u, v, 0.5, 0.5, kUp, kPi); };
    case 212:
        return [](double u, double v) { return Fan(u, v, 0.5, 0.5, kRight, kPi); };
    case 213:
        return [](double u, double v) { return Fan(u, v, 0.5, 0, kDown, kPi / 2); };
    case 214:
        return [](double u, double v) { return Fan(u, v, 1, 0.5, kLeft, kPi / 2); };
    case 221:
        return [](double u, double v) { return Sweep(u, v, 0.5, 0, kRight, 1, kPi); };
    case 222:
        return [](double u, double v) { return Sweep(u, v, 1, 0.5, kDown, 1, kPi); };
    case 223:
        return [](double u, double v) { return Sweep(u, v, 0.5, 1, kLeft, 1, kPi); };
    case 224:
        return [](double u, double v) { return Sweep(u, v, 0, 0.5, kUp, 1, kPi); };
    case 225:
        return [](double u, double v) { return Sweep(u, v, 0, 0, kRight, 1, kPi / 2); };
    case 226:
        return [](double u, double v) { return Sweep(u, v, 0, 1, kRight, -1, kPi / 2); };
    case 227:
        return [](double u, double v) { return Sweep(u, v, 1, 1, kLeft, 1, kPi / 2); };
    case 228:
        return [](double u, double v) { return Sweep(u, v, 1, 0, kLeft, -1, kPi / 2); };
    case 231:
        return [](double u, double v) { return Fan(u, v, 0.5, 0.5, v < 0.5 ? kUp : kDown, kPi / 2); };
    case 232:
        return [](double u, double v) { return Fan(u, v, 0.5, 0.5, u < 0.5 ? kLeft : kRight, kPi / 2); };
    case 233:
        return [](double u, double v) {
            return v < 0.5 ? Fan(u, v, 0.5, 0, kDown, kPi / 2) : Fan(u, v, 0.5, 1, kUp, kPi / 2);
        };
    case 234:
        return [](double u, double v) {
            return u < 0.5 ? Fan(u, v, 0, 0.5, kRight, kPi / 2) : Fan(u, v, 1, 0.5, kLeft, kPi / 2);
        };
    case 235: {
        F f = Build(233);
        return [f](double u, double v) { return 1 - f(u, v); };
    }
    case 236: {
        F f = Build(234);
        return [f](double u, double v) { return 1 - f(u, v); };
    }
    case 241:
        return [](double u, double v) {
            return v < 0.5 ? Sweep(u, v, 0.5, 0, kRight, 1, kPi) : Sweep(u, v, 0.5, 1, kLeft, 1, kPi);
        };
    case 242:
        return [](double u, double v) {
            return u + v < 1 ? Sweep(u, v, 0, 0, kRight, 1, kPi / 2) : Sweep(u, v, 1, 1, kLeft, 1, kPi / 2);
        };
    case 243:
        return [](double u, double v) {
            return v < 0.5 ? Sweep(u, v, 0.5, 0, kRight, 1, kPi) : Sweep(u, v, 0.5, 1, kRight, -1, kPi);
        };
    case 244:
        return [](double u, double v) {
            return u < 0.5 ? Sweep(u, v, 0, 0.5, kUp, 1, kPi) : Sweep(u, v, 1, 0.5, kUp, -1, kPi);
        };
    case 245:
        return [](double u, double v) {
            return u > v ? Sweep(u, v, 1, 0, kLeft, -1, kPi / 2) : Sweep(u, v, 0, 1, kRight, -1, kPi / 2);
        };
    case 246:
        return [](double u, double v) {
            return u + v < 1 ? Sweep(u, v, 0, 0, kRight, 1, kPi / 2) : Sweep(u, v, 1, 1, kRight, -1, kPi / 2);
        };
    case 251:
        return [](double u, double v) {
            return u < 0.5 ? Sweep(u, v, 0, 0, kRight, 1, kPi / 2) : Sweep(u, v, 1, 0, kLeft, -1, kPi / 2);
        };
    case 252:
        return [](double u, double v) {
            return v < 0.5 ? Sweep(u, v, 0, 0, kDown, -1, kPi / 2) : Sweep(u, v, 0, 1, kUp, 1, kPi / 2);
        };
    case 253:
        return [](double u, double v) {
            return u < 0.5 ? Sweep(u, v, 0, 1, kRight, -1, kPi / 2) : Sweep(u, v, 1, 1, kLeft, 1, kPi / 2);
        };
    case 254:
        return [](double u, double v) {
            return v < 0.5 ? Sweep(u, v, 1, 0, kDown, 1, kPi / 2) : Sweep(u, v, 1, 1, kUp, -1, kPi / 2);
        };
    case 261:
        return [](double u, double v) { return Sweep(u, v, u < 0.5 ? 0.25 : 0.75, 1, kLeft, 1, kPi); };
    case 262:
        return [](double u, double v) { return Sweep(u, v, 0, v < 0.5 ? 0.25 : 0.75, kUp, 1, kPi); };
    case 263:
        return [](double u, double v) {
            return v < 0.5 ? Sweep(u, v, 0.5, 0, kLeft, -1, kPi) : Sweep(u, v, 0.5, 1, kRight, -1, kPi);
        };
    case 264:
        return [](double u, double v) {
            return u < 0.5 ? Sweep(u, v, 0, 0.5, kDown, -1, kPi) : Sweep(u, v, 1, 0.5, kUp, -1, kPi);
        };
    default:
        return nullptr;
    }
}

} // namespace

const std::vector<int>& OfferedWipeCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> c;
        auto range = [&c](int a, int b) {
            for (int i = a; i <= b; ++i)
                c.push_back(i);
        };
        range(1, 8);
        range(21, 26);
        range(41, 48);
        range(61, 68);
        range(71, 74);
        range(101, 105);
        range(107, 114);
        range(119, 125);
        range(127, 131);
        c.push_back(160);
        range(201, 207);
        range(211, 214);
        range(221, 228);
        range(231, 236);
        range(241, 246);
        range(251, 254);
        range(261, 264);
        return c;
    }();
    return codes;
}

bool IsWipeCode(int code) {
    const auto& codes = OfferedWipeCodes();
    return std::binary_search(codes.begin(), codes.end(), code);
}

const char* WipeXfadeName(int code) {
    switch (code) {
    case 1:
        return "wiperight";
    case 2:
        return "wipedown";
    case 21:
        return "vertopen";
    case 22:
        return "horzopen";
    default:
        return IsWipeCode(code) ? nullptr : "fade";
    }
}

double WipeValue(int code, double u, double v) {
    if (!IsWipeCode(code))
        return 0;
    auto f = Build(code);
    return f ? std::clamp(f(u, v), 0.0, 1.0) : 0;
}

std::vector<std::uint8_t> WipeMask(int code, int width, int height, double p) {
    if (width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> mask(std::size_t(width) * std::size_t(height), 0);
    auto f = IsWipeCode(code) ? Build(code) : nullptr;
    if (!f) {
        std::fill(mask.begin(), mask.end(), std::uint8_t(std::lround(std::clamp(p, 0.0, 1.0) * 255)));
        return mask;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double m = std::clamp(f((x + 0.5) / width, (y + 0.5) / height), 0.0, 1.0);
            mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] = m < p ? 255 : 0;
        }
    return mask;
}

} // namespace editing
