// The three engine classes: the in-process server's table, and the same classes put into a
// program's own class table when it links the engines in.
#pragma once

#include "com/Server.h"

#include <span>

namespace discengines {

std::span<const com::ServerClass> EngineClasses();
void RegisterDiscEngineClasses();

} // namespace discengines
