// Registration of the codec components in this program: each class identifier gets a creator
// (media-graph filter factory and, where the COM layer is linked, the class table), the graph's
// filter catalog learns the merits and pin types, and the DivX and DV encoders appear in the
// video-compressor category under their "FriendlyName".
// Call once at start-up (any thread, before graphs are built); calling again does no harm.
#pragma once

#include "core/Guid.h"

#include <string>
#include <vector>

namespace codecs {

struct ComponentInfo {
    CLSID clsid;
    const char16_t* name;
    unsigned long merit;
    CLSID category; // CLSID_LegacyAmFilterCategory or CLSID_VideoCompressorCategory
};

// Every component this library provides.
const std::vector<ComponentInfo>& CodecComponents();
void RegisterCodecComponents();

} // namespace codecs
