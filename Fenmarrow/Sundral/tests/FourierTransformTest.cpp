// CFourierTransform: the FFT against a naive double-precision DFT, round trips, the packed layout,
// the windows against their closed forms, the vector operations and the refused calls.
#include "FourierTransform.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

ComPtr<CFourierTransform> Make() { return core::MakeCom<CFourierTransform>(); }

std::vector<std::complex<double>> NaiveDft(const std::vector<float>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> out(n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        std::complex<double> s = 0;
        for (std::size_t t = 0; t < n; ++t)
            s += double(x[t]) * std::polar(1.0, -2.0 * M_PI * double(k) * double(t) / double(n));
        out[k] = s / std::sqrt(double(n));
    }
    return out;
}

TEST(FourierTransform, ForwardMatchesANaiveDftAndInverseRoundTrips) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int n : {2, 4, 8, 64, 512, 2048}) {
        auto ft = Make();
        ASSERT_EQ(ft->InitFFT(n), S_OK);
        EXPECT_EQ(ft->Length(), n);
        std::vector<float> x(static_cast<std::size_t>(n));
        for (float& v : x)
            v = u(rng);
        std::vector<float> buf(x);
        buf.resize(std::size_t(n) + 2, 123.0f);
        ASSERT_EQ(ft->ForwardFFT(buf.data()), S_OK);
        auto ref = NaiveDft(x);
        double maxRef = 0, maxErr = 0;
        for (std::size_t k = 0; k < ref.size(); ++k) {
            maxRef = std::max(maxRef, std::abs(ref[k]));
            maxErr = std::max(maxErr, std::abs(ref[k] - std::complex<double>(buf[2 * k], buf[2 * k + 1])));
        }
        EXPECT_LT(maxErr / maxRef, 1e-5) << n;
        EXPECT_EQ(buf[1], 0.0f);
        EXPECT_EQ(buf[std::size_t(n) + 1], 0.0f);
        ASSERT_EQ(ft->InverseFFT(buf.data()), S_OK);
        for (std::size_t t = 0; t < x.size(); ++t)
            ASSERT_NEAR(buf[t], x[t], 1e-5) << n << " at " << t;
    }
}

TEST(FourierTransform, LengthsAndRefusedCalls) {
    auto ft = Make();
    std::vector<float> buf(1026);
    EXPECT_EQ(ft->ForwardFFT(buf.data()), E_UNEXPECTED);
    EXPECT_EQ(ft->InverseFFT(buf.data()), E_UNEXPECTED);
    EXPECT_EQ(ft->InitFFT(1000), S_OK);
    EXPECT_EQ(ft->Length(), 512);
    EXPECT_EQ(ft->InitFFT(1024), S_OK);
    EXPECT_EQ(ft->Length(), 1024);
    for (long bad : {1L, 0L, -8L}) {
        EXPECT_EQ(ft->InitFFT(bad), E_INVALIDARG);
        EXPECT_EQ(ft->ForwardFFT(buf.data()), E_UNEXPECTED);
    }
    EXPECT_EQ(ft->InitFFT(2), S_OK);
    EXPECT_EQ(ft->FreeFFT(), S_OK);
    EXPECT_EQ(ft->ForwardFFT(buf.data()), E_UNEXPECTED);
}

TEST(FourierTransform, CosineWindowsMatchTheirClosedForms) {
    auto ft = Make();
    struct Case {
        short type;
        double a0, a1, a2, a3;
    } cases[] = {{1, 0.54, 0.46, 0, 0}, {2, 0.5, 0.5, 0, 0}, {3, 0.42, 0.5, 0.08, 0}, {4, 0.35875, 0.48829, 0.14128, 0.01168}};
    for (const Case& c : cases) {
        for (long n : {8L, 17L, 256L}) {
            std::vector<float> w(static_cast<std::size_t>(n));
            ASSERT_EQ(ft->CalcWindow(c.type, w.data(), n, 0.0f), S_OK);
            for (long i = 0; i < n; ++i) {
                double t = 2 * M_PI * double(i) / double(n);
                double e = c.a0 - c.a1 * std::cos(t) + c.a2 * std::cos(2 * t) - c.a3 * std::cos(3 * t);
                ASSERT_NEAR(w[std::size_t(i)], e, 2e-6) << c.type << " n " << n << " i " << i;
            }
        }
    }
    std::vector<float> w(8);
    ft->CalcWindow(1, w.data(), 8, 0);
    EXPECT_NEAR(w[0], 0.08f, 1e-7);
    EXPECT_NEAR(w[4], 1.0f, 1e-7);
    EXPECT_NEAR(w[2], 0.54f, 1e-6);
    EXPECT_NEAR(w[6], 0.54f, 1e-6);
    std::vector<float> untouched(8, 9.0f);
    EXPECT_EQ(ft->CalcWindow(6, untouched.data(), 8, 0), S_OK);
    EXPECT_EQ(untouched, std::vector<float>(8, 9.0f));
}

TEST(FourierTransform, KaiserDerivedWindowEvenAndOdd) {
    auto ft = Make();
    const float alpha = 2.5f;
    const double K = std::cyl_bessel_i(0.0, M_PI * alpha);
    std::vector<float> w(4);
    ft->CalcWindow(5, w.data(), 4, alpha);
    double d = 1 + 2 * K;
    EXPECT_NEAR(w[0], 1 / d, 1e-6);
    EXPECT_NEAR(w[3], 1 / d, 1e-6);
    EXPECT_NEAR(w[1], (1 + K) / d, 1e-6);
    EXPECT_NEAR(w[2], (1 + K) / d, 1e-6);
    // An odd length writes its middle value too; the window stays symmetric.
    std::vector<float> odd(7, std::nanf(""));
    ft->CalcWindow(5, odd.data(), 7, alpha);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(std::isnan(odd[std::size_t(i)])) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(odd[std::size_t(i)], odd[std::size_t(6 - i)]);
    EXPECT_GE(odd[3], odd[2]);
}

TEST(FourierTransform, VectorOperations) {
    auto ft = Make();
    float c[] = {3, 4, -1, 0, 0, -2};
    float mag[3], ph[3], prod[3];
    ft->GetMagnitudeVector(c, mag, 3);
    ft->GetPhaseVector(c, ph, 3);
    EXPECT_FLOAT_EQ(mag[0], 5.0f);
    EXPECT_FLOAT_EQ(mag[1], 1.0f);
    EXPECT_FLOAT_EQ(mag[2], 2.0f);
    EXPECT_FLOAT_EQ(ph[0], std::atan2(4.0f, 3.0f));
    EXPECT_FLOAT_EQ(ph[1], float(M_PI));
    EXPECT_FLOAT_EQ(ph[2], float(-M_PI / 2));
    float a[] = {1, 2, 3}, b[] = {4, 5, -6};
    ft->PointWiseMult(a, b, prod, 3);
    EXPECT_EQ(prod[2], -18.0f);
}

} // namespace

// The measured plans go to the user's cache folder as FFTW wisdom that FFTW itself reads back,
// and a transform run from an unaligned buffer (the copying path) gives the same numbers.
TEST(FourierTransform, MeasuredPlansAreKeptAsWisdomAndUnalignedBuffersAgree) {
    char pattern[] = "/tmp/fft-wisdom-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string cache = pattern;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    {
        auto ft = Make();
        ASSERT_EQ(ft->InitFFT(1024), S_OK);
        const std::string wisdom = cache + "/sundral/fftwf-wisdom";
        ASSERT_TRUE(std::filesystem::exists(wisdom));
        EXPECT_EQ(fftwf_import_wisdom_from_filename(wisdom.c_str()), 1);

        std::vector<float> aligned(1024 + 2), shifted(1024 + 3);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (std::size_t i = 0; i < 1024; ++i)
            aligned[i] = shifted[i + 1] = u(rng);
        float* odd = shifted.data() + 1; // never at FFTW's alignment when the vector's data is
        ASSERT_EQ(ft->ForwardFFT(aligned.data()), S_OK);
        ASSERT_EQ(ft->ForwardFFT(odd), S_OK);
        for (std::size_t i = 0; i < 1024 + 2; ++i)
            ASSERT_NEAR(aligned[i], odd[i], 1e-6f * 32) << i;
        ASSERT_EQ(ft->InverseFFT(aligned.data()), S_OK);
        ASSERT_EQ(ft->InverseFFT(odd), S_OK);
        for (std::size_t i = 0; i < 1024; ++i)
            ASSERT_NEAR(aligned[i], odd[i], 1e-6f) << i;
    }
    if (old)
        ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(cache);
}
