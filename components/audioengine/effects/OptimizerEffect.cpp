// "Optimizador": a feed-forward compressor on the loudest channel of each frame (peak envelope
// with attack and release, gain reduction above the threshold by the ratio, then make-up gain),
// followed by a limiter whose gain falls at once to whatever keeps the frame under the ceiling
// and recovers with a 50 ms release.
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace audioengine {
namespace {

constexpr ParamInfo kParams[] = {
    {"Umbral (dB)", -40.0f, 0.0f, -18.0f}, {"Proporción", 1.0f, 20.0f, 4.0f},
    {"Ataque (ms)", 0.1f, 200.0f, 5.0f},   {"Liberación (ms)", 5.0f, 2000.0f, 120.0f},
    {"Ganancia (dB)", 0.0f, 24.0f, 6.0f},
};
const PresetInfo kPresets[] = {
    {u"Suave", {-12.0f, 2.0f, 10.0f, 200.0f, 3.0f}},
    {u"Voz", {-20.0f, 4.0f, 3.0f, 120.0f, 8.0f}},
    {u"Máximo volumen", {-30.0f, 10.0f, 1.0f, 80.0f, 18.0f}},
};
constexpr double kLimiterReleaseMs = 50.0;

float Coefficient(double ms, long rate) {
    return float(std::exp(-1.0 / (std::max(ms, 0.01) * 0.001 * double(rate))));
}

} // namespace

COptimizerEffect::COptimizerEffect() : CEffectBase(CLSID_OptimizerEffect, CLSID_OptimizerPage, kParams, kPresets) {}

void COptimizerEffect::Reset(long rate, long) {
    threshold_ = Value(0);
    slope_ = 1.0f - 1.0f / Value(1);
    attack_ = Coefficient(Value(2), rate);
    release_ = Coefficient(Value(3), rate);
    makeup_ = std::pow(10.0f, Value(4) / 20.0f);
    limRelease_ = Coefficient(kLimiterReleaseMs, rate);
    envelope_ = 0;
    limGain_ = 1;
}

void COptimizerEffect::Process(float* samples, long frames, long channels) {
    for (long f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float peak = 0;
        for (long c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        if (!std::isfinite(peak)) {
            std::fill(frame, frame + channels, 0.0f);
            continue;
        }
        const float k = peak > envelope_ ? attack_ : release_;
        envelope_ = peak + k * (envelope_ - peak);
        const float levelDb = envelope_ > 1e-9f ? 20.0f * std::log10(envelope_) : -180.0f;
        const float reductionDb = levelDb > threshold_ ? (levelDb - threshold_) * slope_ : 0.0f;
        const float gain = makeup_ * std::pow(10.0f, -reductionDb / 20.0f);
        const float out = peak * gain;
        // The limiter: recover towards 1, never above what keeps this frame under the ceiling.
        limGain_ = 1.0f + limRelease_ * (limGain_ - 1.0f);
        if (out * limGain_ > kCeiling)
            limGain_ = kCeiling / out;
        const float total = gain * limGain_;
        for (long c = 0; c < channels; ++c)
            frame[c] *= total;
    }
}

} // namespace audioengine
