// The wipe masks: every offered code at p = 0.25, 0.5 and 0.75 against the formulas that define
// them, growth with p for all, and the codes played by xfade against ffmpeg's own rendering.
#include "editing/WipeMask.h"
#include "EditingFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace {

constexpr int W = 64, H = 48;

double Covered(const std::vector<std::uint8_t>& mask) {
    double n = 0;
    for (auto b : mask)
        n += b == 255;
    return n / double(mask.size());
}

TEST(WipeMask, OfferedCodes) {
    const auto& codes = editing::OfferedWipeCodes();
    EXPECT_EQ(codes.size(), 99u);
    EXPECT_TRUE(editing::IsWipeCode(160));
    for (int code : {0, -1, 9, 106, 126, 132, 999})
        EXPECT_FALSE(editing::IsWipeCode(code)) << code;
    const std::map<int, std::string> xfade = {{0, "fade"},      {1, "wiperight"}, {2, "wipedown"},
                                              {21, "vertopen"}, {22, "horzopen"}, {999, "fade"},
                                              {-3, "fade"}};
    for (const auto& [code, name] : xfade)
        EXPECT_EQ(editing::WipeXfadeName(code), name) << code;
    EXPECT_EQ(editing::WipeXfadeName(3), nullptr);
}

TEST(WipeMask, FormulasAtThreeProgressValues) {
    using F = std::function<double(double, double)>;
    const double s2 = std::sqrt(2.0);
    const std::map<int, F> formulas = {
        {1, [](double u, double) { return u; }},
        {2, [](double, double v) { return v; }},
        {3, [](double u, double v) { return std::max(u, v); }},
        {4, [](double u, double v) { return std::max(1 - u, v); }},
        {5, [](double u, double v) { return std::max(1 - u, 1 - v); }},
        {6, [](double u, double v) { return std::max(u, 1 - v); }},
        {21, [](double u, double) { return std::fabs(2 * u - 1); }},
        {22, [](double, double v) { return std::fabs(2 * v - 1); }},
        {41, [](double u, double v) { return (u + v) / 2; }},
        {101, [](double u, double v) { return std::max(std::fabs(2 * u - 1), std::fabs(2 * v - 1)); }},
        {102, [](double u, double v) { return (std::fabs(2 * u - 1) + std::fabs(2 * v - 1)) / 2; }},
        {119, [s2](double u, double v) { return std::hypot(2 * u - 1, 2 * v - 1) / s2; }},
        {160, [s2](double u, double v) { return std::hypot(2 * u - 1, 2 * v - 1) / s2; }},
        {201,
         [](double u, double v) {
             double a = std::atan2(u - 0.5, -(v - 0.5)); // clockwise from 12 o'clock
             if (a < 0)
                 a += 2 * std::numbers::pi;
             return a / (2 * std::numbers::pi);
         }},
    };
    for (int code : editing::OfferedWipeCodes()) {
        double previous = -1;
        for (double p : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE("code " + std::to_string(code) + " p " + std::to_string(p));
            auto mask = editing::WipeMask(code, W, H, p);
            ASSERT_EQ(mask.size(), std::size_t(W * H));
            const double covered = Covered(mask);
            EXPECT_GE(covered, previous);
            EXPECT_GT(covered, 0.0);
            EXPECT_LT(covered, 1.0);
            previous = covered;
            if (auto it = formulas.find(code); it != formulas.end())
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const double m = it->second((x + 0.5) / W, (y + 0.5) / H);
                        ASSERT_EQ(mask[std::size_t(y * W + x)], m < p ? 255 : 0) << x << "," << y;
                    }
        }
        EXPECT_EQ(Covered(editing::WipeMask(code, W, H, 0.0)), 0.0) << code;
        EXPECT_EQ(Covered(editing::WipeMask(code, W, H, 1.0001)), 1.0) << code;
    }
    // A fade: the flat mix weight.
    auto fade = editing::WipeMask(0, 4, 4, 0.5);
    EXPECT_EQ(fade, std::vector<std::uint8_t>(16, 128));
}

// ffmpeg's xfade from red into blue over 1 s at 10 fps; the frame at 0.5 s (p = 0.5) is blue
// where the mask shows the later clip.
TEST(WipeMask, XfadeCodesMatchFfmpeg) {
    const std::map<int, std::string> transitions = {
        {1, "transition=wiperight"},
        {2, "transition=wipedown"},
        {21, "transition=vertopen"},
        {22, "transition=horzopen"},
        {3, "transition=custom:expr='if(lt(X\\,(1-P)*W)*lt(Y\\,(1-P)*H)\\,B\\,A)'"},
    };
    for (const auto& [code, args] : transitions) {
        SCOPED_TRACE(code);
        const std::string cmd = "ffmpeg -nostdin -v error -f lavfi -i color=red:s=64x48:r=10:d=2 -f lavfi -i "
                                "color=blue:s=64x48:r=10:d=2 "
                                "-filter_complex \"[0][1]xfade=" +
                                args +
                                ":duration=1:offset=0,select='eq(n\\,5)'\" -frames:v 1 "
                                "-f rawvideo -pix_fmt rgb24 -";
        FILE* f = ::popen(cmd.c_str(), "r");
        ASSERT_TRUE(f);
        std::vector<unsigned char> rgb(std::size_t(W * H * 3));
        const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), f);
        ::pclose(f);
        ASSERT_EQ(got, rgb.size());
        const auto mask = editing::WipeMask(code, W, H, 0.5);
        int wrong = 0;
        for (int i = 0; i < W * H; ++i) {
            const bool blue = rgb[std::size_t(i) * 3 + 2] > rgb[std::size_t(i) * 3];
            wrong += blue != (mask[std::size_t(i)] == 255);
        }
        EXPECT_LT(wrong, W * H * 4 / 100) << wrong << " pixels differ";
    }
}

} // namespace
