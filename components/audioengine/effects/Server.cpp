// The audio engine's effect server: the four built-in effects' class objects and
// self-registration.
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
};

} // namespace

SUITE_COM_SERVER(kClasses)
