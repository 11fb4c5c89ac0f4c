// Analysis windows.
#include "AnalysisWindows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sundral {

double BesselI0(double x) {
    // Power series: sum of ((x/2)^k / k!)^2, to full double precision.
    double sum = 1.0, term = 1.0, q = x * x / 4.0;
    for (int k = 1; k < 500; ++k) {
        term *= q / (double(k) * double(k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

bool CalcWindow(int type, float* w, long n, float alpha) {
    if (type < 1 || type > 5)
        return false;
    if (n <= 0)
        return true;
    const float b = float(2.0 * 3.14159265358979323846 / double(n));
    switch (type) {
    case 1:
        for (long i = 0; i < n; ++i)
            w[i] = 0.54f - 0.46f * std::cos(b * float(i));
        break;
    case 2:
        for (long i = 0; i < n; ++i)
            w[i] = 0.5f - 0.5f * std::cos(b * float(i));
        break;
    case 3:
        for (long i = 0; i < n; ++i)
            w[i] = 0.42f - 0.5f * std::cos(b * float(i)) + 0.08f * std::cos(2.0f * b * float(i));
        break;
    case 4:
        for (long i = 0; i < n; ++i)
            w[i] = 0.35875f - 0.48829f * std::cos(b * float(i)) + 0.14128f * std::cos(2.0f * b * float(i)) -
                   0.01168f * std::cos(3.0f * b * float(i));
        break;
    case 5: {
        const double pa = 3.14159265358979323846 * double(alpha);
        double sum = 0.0;
        const long half = n / 2;
        std::vector<double> cumulative(static_cast<std::size_t>(half));
        for (long i = 0; i < half; ++i) {
            double r = 4.0 * double(i) / double(n) - 1.0;
            sum += BesselI0(pa * std::sqrt(std::max(0.0, 1.0 - r * r)));
            cumulative[std::size_t(i)] = sum;
        }
        const double d = sum + BesselI0(pa);
        for (long j = 0; j < half; ++j) {
            w[j] = float(cumulative[std::size_t(j)] / d);
            w[n - 1 - j] = w[j];
        }
        // An odd length has a middle value too: the top of the rising half (1 for a single value).
        if (n % 2)
            w[half] = half > 0 ? w[half - 1] : 1.0f;
        break;
    }
    }
    return true;
}

} // namespace sundral
