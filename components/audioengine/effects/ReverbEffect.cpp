// "Reverberación": the Freeverb arrangement, eight damped comb filters in parallel and four
// all-pass filters in series per channel, delays scaled from their 44.1 kHz lengths, each further
// channel spread by 23 samples.
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace audioengine {
namespace {

constexpr ParamInfo kParams[] = {
    {"Tamaño de la sala", 0.0f, 1.0f, 0.5f},
    {"Amortiguación", 0.0f, 1.0f, 0.5f},
    {"Mezcla", 0.0f, 1.0f, 0.3f},
};
const PresetInfo kPresets[] = {
    {u"Habitación", {0.3f, 0.6f, 0.2f}},
    {u"Sala de conciertos", {0.8f, 0.4f, 0.35f}},
    {u"Catedral", {0.95f, 0.2f, 0.45f}},
    {u"Estudio", {0.2f, 0.8f, 0.15f}},
};
constexpr int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[] = {556, 441, 341, 225};
constexpr int kSpread = 23;
constexpr float kInputGain = 0.015f;
constexpr float kWetScale = 3.0f;
constexpr float kAllpassFeedback = 0.5f;

std::size_t Scaled(int samples, long rate) {
    return std::max<std::size_t>(1, std::size_t(std::lround(double(samples) * double(rate) / 44100.0)));
}

} // namespace

CReverbEffect::CReverbEffect() : CEffectBase(CLSID_ReverbEffect, CLSID_ReverbPage, kParams, kPresets) {}

void CReverbEffect::Reset(long rate, long channels) {
    feedback_ = Value(0) * 0.28f + 0.7f;
    damp_ = Value(1) * 0.4f;
    wet_ = Value(2);
    combs_.assign(std::size_t(channels), {});
    allpass_.assign(std::size_t(channels), {});
    for (long c = 0; c < channels; ++c) {
        for (int t : kCombTuning)
            combs_[std::size_t(c)].push_back({std::vector<float>(Scaled(t + kSpread * c, rate), 0.0f)});
        for (int t : kAllpassTuning)
            allpass_[std::size_t(c)].push_back({std::vector<float>(Scaled(t + kSpread * c, rate), 0.0f)});
    }
}

void CReverbEffect::Process(float* samples, long frames, long channels) {
    const float dry = 1.0f - wet_;
    for (long f = 0; f < frames; ++f) {
        for (long c = 0; c < channels; ++c) {
            float& sample = samples[f * channels + c];
            const float in = sample * kInputGain;
            float out = 0;
            for (Comb& comb : combs_[std::size_t(c)]) {
                const float y = comb.buf[comb.pos];
                comb.store = y * (1.0f - damp_) + comb.store * damp_;
                comb.buf[comb.pos] = in + comb.store * feedback_;
                if (++comb.pos == comb.buf.size())
                    comb.pos = 0;
                out += y;
            }
            for (Allpass& ap : allpass_[std::size_t(c)]) {
                const float b = ap.buf[ap.pos];
                ap.buf[ap.pos] = out + b * kAllpassFeedback;
                out = b - out;
                if (++ap.pos == ap.buf.size())
                    ap.pos = 0;
            }
            sample = sample * dry + out * wet_ * kWetScale;
        }
    }
}

} // namespace audioengine
