// "Eco": one delay line per channel with feedback, mixed under the dry signal.
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace audioengine {
namespace {

constexpr ParamInfo kParams[] = {
    {"Retardo (ms)", 1.0f, 2000.0f, 250.0f},
    {"Realimentación", 0.0f, 0.95f, 0.4f},
    {"Mezcla", 0.0f, 1.0f, 0.5f},
};
const PresetInfo kPresets[] = {
    {u"Eco corto", {120.0f, 0.3f, 0.4f}},
    {u"Eco largo", {500.0f, 0.5f, 0.5f}},
    {u"Doblado", {40.0f, 0.0f, 0.6f}},
    {u"Cañón", {800.0f, 0.7f, 0.6f}},
};

} // namespace

CEchoEffect::CEchoEffect() : CEffectBase(CLSID_EchoEffect, CLSID_EchoPage, kParams, kPresets) {}

void CEchoEffect::Reset(long rate, long channels) {
    length_ = std::max(1L, long(std::lround(double(Value(0)) * rate / 1000.0)));
    feedback_ = Value(1);
    wet_ = Value(2);
    line_.assign(std::size_t(length_) * std::size_t(channels), 0.0f);
    pos_ = 0;
}

void CEchoEffect::Process(float* samples, long frames, long channels) {
    for (long f = 0; f < frames; ++f) {
        float* line = line_.data() + std::size_t(pos_) * std::size_t(channels);
        for (long c = 0; c < channels; ++c) {
            const float in = samples[f * channels + c];
            const float delayed = line[c];
            samples[f * channels + c] = in + wet_ * delayed;
            line[c] = in + feedback_ * delayed;
        }
        if (++pos_ == length_)
            pos_ = 0;
    }
}

} // namespace audioengine
