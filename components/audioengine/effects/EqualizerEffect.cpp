// "Ecualizador": ten peaking biquads (one octave wide) at 31.25 Hz ... 16 kHz in series; a band
// at 0 dB or at or above 0.45 of the sample rate is left out.
#include "Effects.h"

#include <cmath>
#include <numbers>

namespace audioengine {
namespace {

constexpr ParamInfo kParams[] = {
    {"31 Hz", -12.0f, 12.0f, 0.0f}, {"62 Hz", -12.0f, 12.0f, 0.0f}, {"125 Hz", -12.0f, 12.0f, 0.0f},
    {"250 Hz", -12.0f, 12.0f, 0.0f}, {"500 Hz", -12.0f, 12.0f, 0.0f}, {"1 kHz", -12.0f, 12.0f, 0.0f},
    {"2 kHz", -12.0f, 12.0f, 0.0f}, {"4 kHz", -12.0f, 12.0f, 0.0f}, {"8 kHz", -12.0f, 12.0f, 0.0f},
    {"16 kHz", -12.0f, 12.0f, 0.0f},
};
const PresetInfo kPresets[] = {
    {u"Plano", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {u"Graves realzados", {9, 7, 5, 2, 0, 0, 0, 0, 0, 0}},
    {u"Agudos realzados", {0, 0, 0, 0, 0, 1, 3, 5, 7, 9}},
    {u"Voz", {-6, -4, -2, 0, 3, 5, 5, 3, 0, -2}},
    {u"Teléfono", {-12, -12, -9, -3, 3, 6, 3, -6, -12, -12}},
};
constexpr double kCentre0 = 31.25;
constexpr double kQ = 1.4142135623730951; // one octave

} // namespace

CEqualizerEffect::CEqualizerEffect() : CEffectBase(CLSID_EqualizerEffect, CLSID_EqualizerPage, kParams, kPresets) {}

void CEqualizerEffect::Reset(long rate, long channels) {
    for (int b = 0; b < kBands; ++b) {
        const double f = kCentre0 * std::pow(2.0, b);
        const double gain = Value(std::size_t(b));
        Biquad& q = bands_[std::size_t(b)];
        q = Biquad{};
        if (gain == 0.0 || f >= 0.45 * double(rate))
            continue;
        const double A = std::pow(10.0, gain / 40.0);
        const double w0 = 2.0 * std::numbers::pi * f / double(rate);
        const double alpha = std::sin(w0) / (2.0 * kQ);
        const double a0 = 1.0 + alpha / A;
        q.b0 = float((1.0 + alpha * A) / a0);
        q.b1 = float(-2.0 * std::cos(w0) / a0);
        q.b2 = float((1.0 - alpha * A) / a0);
        q.a1 = q.b1;
        q.a2 = float((1.0 - alpha / A) / a0);
        q.active = true;
    }
    state_.assign(std::size_t(channels), {});
}

void CEqualizerEffect::Process(float* samples, long frames, long channels) {
    for (long f = 0; f < frames; ++f)
        for (long c = 0; c < channels; ++c) {
            float x = samples[f * channels + c];
            auto& s = state_[std::size_t(c)];
            for (int b = 0; b < kBands; ++b) {
                const Biquad& q = bands_[std::size_t(b)];
                if (!q.active)
                    continue;
                float* st = s.data() + 4 * b;
                const float y = q.b0 * x + q.b1 * st[0] + q.b2 * st[1] - q.a1 * st[2] - q.a2 * st[3];
                st[1] = st[0];
                st[0] = x;
                st[3] = st[2];
                st[2] = y;
                x = y;
            }
            samples[f * channels + c] = x;
        }
}

} // namespace audioengine
