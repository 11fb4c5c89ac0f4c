// The four effects' page layouts (dialog units).
#include "EffectPages.h"

namespace audioengine {
namespace {

// A row of label, horizontal slider and value at height y.
constexpr PageControl Row(long param, int y, float step, int decimals, const char* unit, const char* text) {
    return PageControl{param, {7, y + 3, 78, 10}, {88, y, 112, 15}, {202, y + 3, 42, 10}, false, step, decimals,
                       unit, text};
}

constexpr PageControl kEchoControls[] = {
    Row(0, 10, 1.0f, 0, "ms", "Retardo:"),
    Row(1, 32, 0.01f, 2, "", "Realimentación:"),
    Row(2, 54, 0.01f, 2, "", "Nivel del eco:"),
};
constexpr PageText kEchoTexts[] = {
    {1300, {7, 78, 237, 10}, "Cada repetición llega un retardo después de la anterior."},
};
constexpr PageLayout kEchoLayout{u"Eco", 250, 94, kEchoControls, kEchoTexts};

constexpr PageControl kReverbControls[] = {
    Row(0, 10, 0.01f, 2, "", "Tamaño de la sala:"),
    Row(1, 32, 0.01f, 2, "", "Amortiguación:"),
    Row(2, 54, 0.01f, 2, "", "Nivel de la sala:"),
};
constexpr PageLayout kReverbLayout{u"Reverberación", 250, 78, kReverbControls, {}};

// A band column: value above, vertical slider, band centre below.
constexpr const char* kBandNames[] = {"31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
constexpr PageControl Band(long param) {
    const int x = 32 + 22 * int(param);
    return PageControl{param, {x, 96, 22, 10}, {x + 3, 18, 16, 76}, {x - 1, 6, 24, 10}, true, 0.5f, 1, "",
                       kBandNames[param]};
}

constexpr PageControl kEqualizerControls[] = {Band(0), Band(1), Band(2), Band(3), Band(4),
                                              Band(5), Band(6), Band(7), Band(8), Band(9)};
constexpr PageText kEqualizerTexts[] = {
    {1300, {2, 19, 29, 10}, "+12 dB"},
    {1301, {2, 51, 29, 10}, "0 dB"},
    {1302, {2, 83, 29, 10}, "-12 dB"},
    {1303, {2, 96, 29, 10}, "Hz"},
};
constexpr PageLayout kEqualizerLayout{u"Ecualizador", 256, 110, kEqualizerControls, kEqualizerTexts};

constexpr PageControl kOptimizerControls[] = {
    Row(0, 10, 0.5f, 1, "dB", "Umbral:"),
    Row(1, 32, 0.1f, 1, ": 1", "Proporción:"),
    Row(2, 54, 0.1f, 1, "ms", "Ataque:"),
    Row(3, 76, 5.0f, 0, "ms", "Liberación:"),
    Row(4, 98, 0.5f, 1, "dB", "Ganancia:"),
};
constexpr PageText kOptimizerTexts[] = {
    {1300, {7, 122, 237, 10}, "El limitador mantiene cada muestra por debajo de -1 dBFS."},
};
constexpr PageLayout kOptimizerLayout{u"Optimizador", 250, 138, kOptimizerControls, kOptimizerTexts};

} // namespace

CEchoPage::CEchoPage() : CEffectPage(kEchoLayout) {}
CReverbPage::CReverbPage() : CEffectPage(kReverbLayout) {}
CEqualizerPage::CEqualizerPage() : CEffectPage(kEqualizerLayout) {}
COptimizerPage::COptimizerPage() : CEffectPage(kOptimizerLayout) {}

} // namespace audioengine
