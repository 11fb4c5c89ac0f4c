// The property pages of the four built-in effects, created by class identifier from the
// effects' page lists: "Eco" (delay, feedback and level of the repeats), "Reverberación" (room
// size, damping, level), "Ecualizador" (ten vertical band sliders on a ±12 dB scale) and
// "Optimizador" (the compressor's five controls above the limiter's fixed ceiling).
#pragma once

#include "EffectPage.h"
#include "Effects.h"

namespace audioengine {

class CEchoPage final : public CEffectPage {
public:
    CEchoPage();
};

class CReverbPage final : public CEffectPage {
public:
    CReverbPage();
};

class CEqualizerPage final : public CEffectPage {
public:
    CEqualizerPage();
};

class COptimizerPage final : public CEffectPage {
public:
    COptimizerPage();
};

} // namespace audioengine
