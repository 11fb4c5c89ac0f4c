// The disc engines' in-process server: class objects and self-registration.
#include "DiscEngineClasses.h"

namespace {
const std::span<const com::ServerClass> kEngineTable = discengines::EngineClasses();
} // namespace

SUITE_COM_SERVER(kEngineTable)
