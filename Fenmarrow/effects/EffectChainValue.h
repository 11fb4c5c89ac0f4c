// The effect chain of a track (the value under DATAKEY_TRACK_EFFECTS), read and written in one
// place for the effect chain dialog, the mapper and the tools.
//
// Layout, little-endian, no padding: u32 total size (these 4 bytes included); then per effect its
// 16-byte class identifier, its 4-byte index in the list of available effects (0-3) and the
// bytes its own save wrote. An empty chain is the value 4; a total of 0 is read as empty.
//
// The value comes from project files, so the reader is bounded: it reads inside the first
// `total` bytes only (bytes after them are ignored) and stops at the first entry that is shorter
// than a class identifier and index, has an index outside 0-3, names a class that cannot be
// created as an effect, or whose settings the effect cannot load inside the value (our effects'
// settings carry their own byte count). The entries before it are kept; `error` says which
// entry and why.
#pragma once

#include "core/ComPtr.h"
#include "mediafilters/Wexbridge.h"
#include "ravelin/Ravelin.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fenmarrow {

// One element of a chain, in chain order.
struct EFFECTINFO {
    CLSID clsid{};
    ComPtr<IAudioEffect> effect;
    std::int32_t index = 0;
};

// The effects the chain dialog offers, in list order (index = position).
struct AvailableEffect {
    const char* name;
    CLSID clsid;
};
inline constexpr std::array<AvailableEffect, 4> kAvailableEffects = {{
    {"Eco", MakeGuid("69DF091E-0575-4931-AFDC-816641662D7B")},
    {"Reverberación", MakeGuid("B790B5E6-3972-4A95-BDF2-15FF9989D978")},
    {"Ecualizador", MakeGuid("1E4B9A96-D0FE-44E6-BCD7-89B8DED593A4")},
    {"Optimizador", MakeGuid("B563B2E1-6858-4CAD-B9F1-A01F48A9AF98")},
}};
// The index of a name in kAvailableEffects, -1 for none.
int AvailableEffectIndex(const std::string& name);

// Creates the effect of an entry (by class identifier, in the program: CoCreateInstance).
using EffectCreator = std::function<HRESULT(const CLSID& clsid, IAudioEffect** effect)>;
HRESULT CreateEffectByClass(const CLSID& clsid, IAudioEffect** effect);

struct ChainEntryPlace {
    std::size_t offset = 0;         // of the class identifier in the value
    std::size_t settingsOffset = 0; // of the settings
    std::size_t settingsSize = 0;   // bytes the effect's load consumed
};

struct ChainRead {
    std::vector<EFFECTINFO> entries;     // those read, in order
    std::vector<ChainEntryPlace> places; // parallel to entries
    bool complete = true;
    int failedEntry = 0; // 1-based, 0 when the value as a whole is refused
    std::string error;   // Spanish, naming the entry; empty when complete
};

// Every created effect is told the format before it loads its settings.
ChainRead ReadEffectChainValue(const BYTE* value, std::size_t size, const EffectCreator& create,
                               long sampleRate = 44100, long channels = 2);

// The value for these elements: the 4-byte total, then each element's class identifier, index
// and what its save writes. Fails only when an effect's save fails.
HRESULT WriteEffectChainValue(const std::vector<EFFECTINFO>& chain, std::vector<BYTE>& value);

// The track's stored value (the 4-byte size asked first, then that many bytes); false when the
// key was never set or holds fewer bytes than its size says (then `value` holds what is there).
bool GetEffectChainValue(IAbstractData* track, std::vector<BYTE>& value);
HRESULT SetEffectChainValue(IAbstractData* track, const std::vector<BYTE>& value);

// "pista N, efecto M: ..." for a failed read of track `track` (0-based, shown as is).
std::string ChainReadMessage(long track, const ChainRead& read);

} // namespace fenmarrow
