// The built-in effects' in-process server: class objects and self-registration.
#include "GainEffect.h"

#include "com/Server.h"

namespace {

const com::ServerClass kClasses[] = {
    {CLSID_GainEffect, u"Gain Effect", u"Suite.GainEffect.1", u"Suite.GainEffect",
     com::CreateObject<CGainEffect>},
};

} // namespace

SUITE_COM_SERVER(kClasses)
