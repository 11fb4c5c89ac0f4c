// The four built-in effects of the editing program's effect chains, by class identifier:
// "Eco" (echo), "Reverberación" (a Freeverb-style room), "Ecualizador" (ten octave peaking
// bands) and "Optimizador" (a compressor followed by a limiter at -1 dBFS).
#pragma once

#include "EffectBase.h"

namespace audioengine {

inline constexpr CLSID CLSID_EchoEffect = MakeGuid("69DF091E-0575-4931-AFDC-816641662D7B");
inline constexpr CLSID CLSID_ReverbEffect = MakeGuid("B790B5E6-3972-4A95-BDF2-15FF9989D978");
inline constexpr CLSID CLSID_EqualizerEffect = MakeGuid("1E4B9A96-D0FE-44E6-BCD7-89B8DED593A4");
inline constexpr CLSID CLSID_OptimizerEffect = MakeGuid("B563B2E1-6858-4CAD-B9F1-A01F48A9AF98");

// Their property pages (pages/EffectPages.h), one each.
inline constexpr CLSID CLSID_EchoPage = MakeGuid("A299BF76-D7DC-4108-8DAD-42A601C3F3EC");
inline constexpr CLSID CLSID_ReverbPage = MakeGuid("A5F62398-3745-4AA2-8BC6-B3BBD58C1FB4");
inline constexpr CLSID CLSID_EqualizerPage = MakeGuid("DB0A7932-06E6-4ED9-99E0-80B36EA0E7AD");
inline constexpr CLSID CLSID_OptimizerPage = MakeGuid("A598CE78-7D9F-4425-BF05-7F006B14459C");

// Echo: delay (ms), feedback, wet; defaults 250 ms, 0.4, 0.5. The dry signal passes unchanged
// and the first repeat comes `delay` later at `wet` times the input.
class CEchoEffect final : public CEffectBase {
public:
    CEchoEffect();

private:
    void Reset(long rate, long channels) override;
    void Process(float* samples, long frames, long channels) override;
    std::vector<float> line_; // frames x channels
    long length_ = 1, pos_ = 0;
    float feedback_ = 0, wet_ = 0;
};

// Reverb: room size, damping, wet (0-1 each).
class CReverbEffect final : public CEffectBase {
public:
    CReverbEffect();

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    void Reset(long rate, long channels) override;
    void Process(float* samples, long frames, long channels) override;
    std::vector<std::vector<Comb>> combs_;      // per channel
    std::vector<std::vector<Allpass>> allpass_; // per channel
    float feedback_ = 0, damp_ = 0, wet_ = 0;
};

// Equaliser: ten peaking bands at the octave centres 31 Hz to 16 kHz, -12 to +12 dB each.
class CEqualizerEffect final : public CEffectBase {
public:
    static constexpr int kBands = 10;
    CEqualizerEffect();

private:
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        bool active = false;
    };
    void Reset(long rate, long channels) override;
    void Process(float* samples, long frames, long channels) override;
    std::array<Biquad, kBands> bands_{};
    std::vector<std::array<float, 4 * kBands>> state_; // per channel: x1 x2 y1 y2 per band
};

// Optimiser: threshold (dBFS), ratio, attack (ms), release (ms), make-up gain (dB); the
// limiter behind it keeps every sample below -1 dBFS.
class COptimizerEffect final : public CEffectBase {
public:
    static constexpr float kCeiling = 0.886f; // a little under -1 dBFS (0.891), kept after rounding
    COptimizerEffect();

private:
    void Reset(long rate, long channels) override;
    void Process(float* samples, long frames, long channels) override;
    float threshold_ = 0, slope_ = 0, attack_ = 0, release_ = 0, makeup_ = 1, limRelease_ = 0;
    float envelope_ = 0, limGain_ = 1;
};

} // namespace audioengine
