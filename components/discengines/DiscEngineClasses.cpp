// Class table of the disc engines.
#include "DiscEngineClasses.h"

#include "CdBurnerEngine.h"
#include "DiscAuthorEngine.h"

namespace discengines {
namespace {

const com::ServerClass kClasses[] = {
    {CLSID_DvdDiscEngine, u"DVD Disc Engine", u"Suite.DvdDiscEngine.1", u"Suite.DvdDiscEngine",
     com::CreateObject<CDvdDiscEngine>},
    {CLSID_BluRayDiscEngine, u"Blu-ray Disc Engine", u"Suite.BluRayDiscEngine.1", u"Suite.BluRayDiscEngine",
     com::CreateObject<CBluRayDiscEngine>},
    {CLSID_CdBurnerEngine, u"Audio CD Burner Engine", u"Suite.CdBurnerEngine.1", u"Suite.CdBurnerEngine",
     com::CreateObject<CCdBurnerEngine>},
};

} // namespace

std::span<const com::ServerClass> EngineClasses() { return kClasses; }

void RegisterDiscEngineClasses() {
    for (const com::ServerClass& c : kClasses)
        com::RegisterLocalClass(c.clsid, c.create);
}

} // namespace discengines
