// Registers the cover's serializable classes so that archives can create them by name.
#pragma once

namespace kelvory {

void RegisterCoverClasses();

} // namespace kelvory
