// CAudioResampler: the output length, pass-through at equal rates, channel mixing, refused
// settings, a tone's frequency, level and phase (no drift over a long run, compared with sox for
// the level), and a tone above the new Nyquist frequency suppressed.
#include "AudioResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

ComPtr<CAudioResampler> Make(long src, long dst, short chIn, short chOut, short kernel) {
    auto r = core::MakeCom<CAudioResampler>();
    EXPECT_EQ(r->Initialize(src, dst, chIn, chOut, kernel), S_OK);
    return r;
}

std::vector<float> Process(CAudioResampler* r, const std::vector<float>& in) {
    SAFEARRAY* sa = SafeArrayCreateVector(VT_R4, 0, ULONG(in.size()));
    void* p = nullptr;
    SafeArrayAccessData(sa, &p);
    std::copy(in.begin(), in.end(), static_cast<float*>(p));
    SafeArrayUnaccessData(sa);
    EXPECT_EQ(r->AddBlock(sa), S_OK);
    SafeArrayDestroy(sa);
    SAFEARRAY* out = nullptr;
    EXPECT_EQ(r->GetProcessedBlock(&out), S_OK);
    std::vector<float> v;
    if (out) {
        SafeArrayAccessData(out, &p);
        v.assign(static_cast<float*>(p), static_cast<float*>(p) + out->rgsabound[0].cElements);
        SafeArrayUnaccessData(out);
        SafeArrayDestroy(out);
    }
    return v;
}

std::vector<float> Tone(double freq, double rate, std::size_t frames, double amp = 0.5) {
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = float(amp * std::sin(2 * M_PI * freq * double(i) / rate));
    return v;
}

// Hann-windowed single-frequency analysis of x[from, from + n): amplitude and phase (of a sine).
std::complex<double> Probe(const std::vector<float>& x, std::size_t from, std::size_t n, double freq, double rate) {
    std::complex<double> s = 0;
    double wsum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
        s += w * double(x[from + i]) * std::polar(1.0, -2 * M_PI * freq * double(from + i) / rate);
        wsum += w;
    }
    return 2.0 * s / wsum;
}

double Rms(const std::vector<float>& x, std::size_t from) {
    double s = 0;
    for (std::size_t i = from; i < x.size(); ++i)
        s += double(x[i]) * x[i];
    return std::sqrt(s / double(x.size() - from));
}

TEST(AudioResampler, InitializeChecksAndKeepsItsState) {
    auto r = Make(48000, 44100, 2, 2, 31);
    EXPECT_EQ(r->HalfLength(), 16);
    EXPECT_FLOAT_EQ(r->Cutoff(), 0.91875f);
    EXPECT_EQ(r->QueuedFloats(), 32);
    EXPECT_EQ(r->Initialize(48000, 44100, 2, 2, 31), S_OK); // same values: nothing changes
    EXPECT_EQ(r->QueuedFloats(), 32);
    // Other values rebuild the converter and prime the queue again without emptying it.
    EXPECT_EQ(r->Initialize(44100, 48000, 2, 2, 31), S_OK);
    EXPECT_EQ(r->QueuedFloats(), 64);
    EXPECT_EQ(r->Reset(), S_OK); // emptied, then primed
    EXPECT_EQ(r->QueuedFloats(), 32);
    auto bad = core::MakeCom<CAudioResampler>();
    EXPECT_EQ(bad->Initialize(48000, 44100, 2, 2, 32), E_FAIL);
    EXPECT_EQ(bad->Initialize(48000, 44100, 2, 2, 0), E_FAIL);
    EXPECT_EQ(bad->Initialize(48000, 44100, 9, 2, 31), E_INVALIDARG);
    EXPECT_EQ(bad->Initialize(48000, 44100, 2, 0, 31), E_INVALIDARG);
    EXPECT_EQ(bad->Initialize(0, 44100, 2, 2, 31), E_INVALIDARG);
    EXPECT_EQ(bad->Initialize(48000, -1, 2, 2, 31), E_INVALIDARG);
    EXPECT_EQ(bad->Initialize(48000, 44100, 2, 2, 2047), E_INVALIDARG);
    SAFEARRAY* out = nullptr;
    EXPECT_EQ(bad->GetProcessedBlock(&out), E_UNEXPECTED);
}

TEST(AudioResampler, EqualRatesPassTheFramesThroughAndKeepTheKernelLengthQueued) {
    auto r = Make(44100, 44100, 2, 2, 31);
    std::vector<float> in(2000);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = float(i) / 2000.0f;
    auto out = Process(r.Get(), in);
    ASSERT_EQ(out.size(), 985u * 2);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin()));
    EXPECT_EQ(r->QueuedFloats(), 62);
    // Too little queued: an empty block, the queue untouched.
    auto small = Make(44100, 44100, 1, 1, 31);
    EXPECT_TRUE(Process(small.Get(), std::vector<float>(10, 1.0f)).empty());
    EXPECT_EQ(small->QueuedFloats(), 26);
}

TEST(AudioResampler, SixToTwoChannelsDropsTheLowFrequencyChannel) {
    auto r = Make(48000, 48000, 6, 2, 3);
    std::vector<float> in;
    const float L = 0.1f, R = 0.2f, C = 0.3f, LFE = 0.9f, Ls = 0.05f, Rs = 0.07f;
    for (int f = 0; f < 20; ++f)
        in.insert(in.end(), {L, R, C, LFE, Ls, Rs});
    auto out = Process(r.Get(), in);
    // 2 primed frames + 20, less the kernel length of 3 kept queued.
    ASSERT_EQ(out.size(), 19u * 2);
    const float h = 0.7071f;
    for (std::size_t f = 0; f < 19; ++f) {
        EXPECT_NEAR(out[2 * f], L + h * C + h * Ls, 1e-6);
        EXPECT_NEAR(out[2 * f + 1], R + h * C + h * Rs, 1e-6);
    }
}

TEST(AudioResampler, OutputLengthFollowsTheConsumedFramesExactly) {
    struct Case {
        long src, dst;
    } cases[] = {{44100, 32000}, {48000, 44100}, {32000, 48000}, {44100, 48000}};
    for (const Case& c : cases) {
        auto r = Make(c.src, c.dst, 1, 1, 31);
        std::int64_t queued = 16, T = 0, total = 0;
        for (int block : {1000, 7, 4410, 31, 1, 12345, 999}) {
            auto out = Process(r.Get(), std::vector<float>(std::size_t(block), 0.25f));
            queued += block;
            std::int64_t k = std::max<std::int64_t>(queued - 31, 0);
            if (queued < 31)
                k = 0;
            auto ceilDiv = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
            std::int64_t expect = queued >= 31 ? ceilDiv((T + k) * c.dst, c.src) - ceilDiv(T * c.dst, c.src) : 0;
            EXPECT_EQ(std::int64_t(out.size()), expect) << c.src << "->" << c.dst << " block " << block;
            if (queued >= 31) {
                T += k;
                queued -= k;
            }
            total += std::int64_t(out.size());
        }
        EXPECT_EQ(total, (T * c.dst + c.src - 1) / c.src);
    }
}

TEST(AudioResampler, ToneKeepsItsFrequencyLevelAndPhaseOverALongRun) {
    const double src = 44100, dst = 32000, f = 1000;
    auto r = Make(44100, 32000, 1, 1, 63);
    auto in = Tone(f, src, std::size_t(src * 20));
    std::vector<float> out;
    for (std::size_t at = 0; at < in.size(); at += 4410) {
        auto part = Process(r.Get(), std::vector<float>(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + 4410)));
        out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_GT(out.size(), std::size_t(dst * 19));
    // Frequency: the strongest of 900 ... 1100 Hz.
    double best = 0, bestF = 0;
    for (double g = 900; g <= 1100; g += 1) {
        double a = std::abs(Probe(out, 4000, 32000, g, dst));
        if (a > best) {
            best = a;
            bestF = g;
        }
    }
    EXPECT_NEAR(bestF, f, 1.0);
    EXPECT_NEAR(20 * std::log10(best / 0.5), 0.0, 0.2); // level within 0.2 dB
    // Output frame F is input time (F x src / dst - 1) / src: the tone's phase against that
    // clock is the same after 1 s and after 19 s (a truncated step drifts by tens of degrees).
    auto phaseAt = [&](std::size_t from) {
        std::complex<double> p = Probe(out, from, 8192, f, dst);
        double expected = -2 * M_PI * f / src; // the one-frame delay
        return std::remainder(std::arg(p) - expected, 2 * M_PI) * 180 / M_PI;
    };
    double early = phaseAt(32000), late = phaseAt(std::size_t(dst * 19) - 8192);
    EXPECT_NEAR(late, early, 1.0);
}

TEST(AudioResampler, ToneAboveTheNewNyquistFrequencyIsSuppressed) {
    struct Case {
        long src, dst;
        double f;
        short kernel;
    } cases[] = {{48000, 32000, 20000, 63}, {44100, 32000, 19000, 63}, {48000, 44100, 23000, 255}};
    for (const Case& c : cases) {
        auto r = Make(c.src, c.dst, 1, 1, c.kernel);
        auto out = Process(r.Get(), Tone(c.f, double(c.src), std::size_t(c.src)));
        double level = 20 * std::log10(Rms(out, 2000) / (0.5 / std::sqrt(2.0)));
        EXPECT_LT(level, -40.0) << c.src << "->" << c.dst << " tone " << c.f;
    }
}

TEST(AudioResampler, LevelAgreesWithSox) {
    const double src = 44100, dst = 32000, f = 3000;
    auto in = Tone(f, src, std::size_t(src * 2));
    char dir[] = "/tmp/rsXXXXXX";
    ASSERT_TRUE(::mkdtemp(dir));
    std::string inPath = std::string(dir) + "/in.f32", outPath = std::string(dir) + "/out.f32";
    std::ofstream(inPath, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * 4));
    std::string cmd = "sox -t f32 -r 44100 -c 1 " + inPath + " -t f32 -r 32000 -c 1 " + outPath + " rate -h 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream sox(outPath, std::ios::binary);
    std::string ref((std::istreambuf_iterator<char>(sox)), {});
    std::vector<float> soxOut(ref.size() / 4);
    std::memcpy(soxOut.data(), reinterpret_cast<const char*>(ref.data()), soxOut.size() * 4);
    std::string rm = std::string("rm -rf ") + dir;
    std::system(rm.c_str());
    auto r = Make(44100, 32000, 1, 1, 63);
    auto ours = Process(r.Get(), in);
    ASSERT_GT(soxOut.size(), 40000u);
    double a = std::abs(Probe(ours, 8000, 32768, f, dst)), b = std::abs(Probe(soxOut, 8000, 32768, f, dst));
    EXPECT_NEAR(20 * std::log10(a / b), 0.0, 0.2);
}

} // namespace

// The tap loop takes channels in pairs and an odd last channel alone: the same signal on one,
// two or three channels comes out the same on every channel.
TEST(AudioResampler, EveryChannelIsFilteredAlikeWhateverTheCount) {
    const auto mono = Tone(1000, 44100, 44100);
    auto reference = Make(44100, 48000, 1, 1, 63);
    const auto want = Process(reference.Get(), mono);
    ASSERT_FALSE(want.empty());
    for (short channels : {2, 3}) {
        std::vector<float> in;
        for (float v : mono)
            in.insert(in.end(), std::size_t(channels), v);
        auto r = Make(44100, 48000, channels, channels, 63);
        const auto got = Process(r.Get(), in);
        ASSERT_EQ(got.size(), want.size() * std::size_t(channels)) << channels;
        for (std::size_t f = 0; f < want.size(); ++f)
            for (short ch = 0; ch < channels; ++ch)
                ASSERT_NEAR(got[f * std::size_t(channels) + std::size_t(ch)], want[f], 1e-6) << channels << " " << f;
    }
}

// Against the conversion worked out term by term in double precision, straight from its
// definition: the kernel row of the output frame's phase against the L input frames from its
// position (H silent frames first). The tap loop adds in single precision in its own order, so a
// result may differ by float rounding: a few units in the last place of the sum of the terms'
// sizes. Channel counts 1 ... 8, kernels shorter and longer than one vector pair, blocks of odd sizes.
TEST(AudioResampler, ResultsMatchTheKernelSumsWithinFloatRounding) {
    struct Case {
        long src, dst;
        short channels, kernel;
    } cases[] = {{44100, 48000, 2, 63}, {48000, 44100, 1, 31}, {32000, 48000, 3, 17}, {44100, 32000, 6, 63},
                 {22050, 44100, 8, 255}, {48000, 8000, 2, 15}, {44100, 48000, 5, 1}, {8000, 44100, 7, 33}};
    const int blocks[] = {1000, 7, 4410, 31, 1, 2345, 999};
    for (const Case& c : cases) {
        const int H = (c.kernel + 1) / 2, ch = c.channels;
        const float cut = float(std::min(1.0, double(c.dst) / double(c.src)));
        const float p = 3.14159f;
        auto tap = [&](int phase, int t) { // row `phase`, column t = j + H - 1
            const int j = t - (H - 1);
            if (phase == 0 && j == 0)
                return double(cut);
            const float x = (float(phase) / 4096.0f - float(j)) * cut * p;
            const float sinc = float(cut * std::sin(x) / x);
            const float window = float(0.54 + 0.46 * std::cos(double(j * 4096 + phase) * double(p) / (double(H) * 4096)));
            return double(sinc * window);
        };
        // the stream the converter sees: H silent frames, then every block in turn
        std::vector<float> stream(std::size_t(H * ch), 0.0f);
        std::vector<float> got;
        std::mt19937 rng(unsigned(c.src + c.channels));
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        auto r = Make(c.src, c.dst, c.channels, c.channels, c.kernel);
        for (int frames : blocks) {
            std::vector<float> in(std::size_t(frames * ch));
            for (float& v : in)
                v = u(rng);
            stream.insert(stream.end(), in.begin(), in.end());
            auto part = Process(r.Get(), in);
            got.insert(got.end(), part.begin(), part.end());
        }
        const std::size_t consumed = stream.size() / std::size_t(ch) - std::size_t(c.kernel);
        ASSERT_EQ(got.size() / std::size_t(ch), (consumed * std::size_t(c.dst) + std::size_t(c.src) - 1) / std::size_t(c.src))
            << c.src << "->" << c.dst;
        int worst = 0;
        for (std::size_t f = 0; f < got.size() / std::size_t(ch); ++f) {
            const std::int64_t scaled = std::int64_t(f) * c.src;
            const std::int64_t whole = scaled / c.dst;
            const int phase = int(scaled % c.dst * 4096 / c.dst);
            for (int q = 0; q < ch; ++q) {
                double sum = 0, size = 0;
                for (int t = 0; t < c.kernel; ++t) {
                    const double term = double(stream[std::size_t((whole + t) * ch + q)]) * tap(phase, t);
                    sum += term;
                    size += std::abs(term);
                }
                const double ulps = std::abs(double(got[f * std::size_t(ch) + std::size_t(q)]) - sum) /
                                    (size * std::numeric_limits<float>::epsilon());
                worst = std::max(worst, int(std::ceil(ulps)));
            }
        }
        EXPECT_LE(worst, 8) << c.src << "->" << c.dst << " " << ch << " channels, kernel " << c.kernel;
    }
}
