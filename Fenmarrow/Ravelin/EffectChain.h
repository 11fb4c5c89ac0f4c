// The effect chain block of a track (DATAKEY_TRACK_EFFECTS): a 4-byte total size, then per effect
// its CLSID, a 4-byte index and the settings the effect's own Load reads. The block comes from a
// project file, so every entry is checked against the bytes that are there.
#pragma once

#include "core/ComPtr.h"
#include "mediafilters/Wexbridge.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace ravelin {

// Creates the effect of one entry; any failure (uncreatable class, no IAudioEffect) ends the chain.
using EffectCreator = std::function<HRESULT(const CLSID& clsid, IAudioEffect** effect)>;

// The effects of the block, in order, each told the format first and then loaded from a stream
// holding exactly the block. The chain ends at the first entry shorter than a class identifier
// and index, whose class cannot be created, whose Load fails, or whose Load leaves the position
// past the block. A size field larger than the bytes given reads nothing.
std::vector<ComPtr<IAudioEffect>> ReadEffectChain(const BYTE* block, std::size_t size,
                                                  const EffectCreator& create, long sampleRate,
                                                  long channels);

} // namespace ravelin
