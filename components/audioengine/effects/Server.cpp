// The audio engine's effect server: the four built-in effects' and their property pages' class
// objects and self-registration.
#include "EffectPages.h"
#include "Effects.h"

#include "com/Server.h"

namespace {

using namespace audioengine;

const com::ServerClass kClasses[] = {
    {CLSID_EchoEffect, u"Eco", u"AudioEngine.Echo.1", u"AudioEngine.Echo", com::CreateObject<CEchoEffect>},
    {CLSID_ReverbEffect, u"Reverberación", u"AudioEngine.Reverb.1", u"AudioEngine.Reverb",
     com::CreateObject<CReverbEffect>},
    {CLSID_EqualizerEffect, u"Ecualizador", u"AudioEngine.Equalizer.1", u"AudioEngine.Equalizer",
     com::CreateObject<CEqualizerEffect>},
    {CLSID_OptimizerEffect, u"Optimizador", u"AudioEngine.Optimizer.1", u"AudioEngine.Optimizer",
     com::CreateObject<COptimizerEffect>},
    {CLSID_EchoPage, u"Eco (página)", u"AudioEngine.EchoPage.1", u"AudioEngine.EchoPage",
     com::CreateObject<CEchoPage>},
    {CLSID_ReverbPage, u"Reverberación (página)", u"AudioEngine.ReverbPage.1", u"AudioEngine.ReverbPage",
     com::CreateObject<CReverbPage>},
    {CLSID_EqualizerPage, u"Ecualizador (página)", u"AudioEngine.EqualizerPage.1", u"AudioEngine.EqualizerPage",
     com::CreateObject<CEqualizerPage>},
    {CLSID_OptimizerPage, u"Optimizador (página)", u"AudioEngine.OptimizerPage.1", u"AudioEngine.OptimizerPage",
     com::CreateObject<COptimizerPage>},
};

} // namespace

SUITE_COM_SERVER(kClasses)
