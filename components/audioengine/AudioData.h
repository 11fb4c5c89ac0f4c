// AudioData: decoded audio held in memory (interleaved floats of every channel) and the engine's
// private interface through which its objects share such audio instead of copying it.
#pragma once

#include "core/Unknown.h"

#include <memory>
#include <vector>

namespace audioengine {

struct AudioData {
    long rate = 0;
    short channels = 0;
    std::vector<float> samples;
    LONGLONG Frames() const { return channels > 0 ? LONGLONG(samples.size() / std::size_t(channels)) : 0; }
};
using SharedAudio = std::shared_ptr<const AudioData>;

// Answered by the decoded audio and by clip objects of this engine only.
struct IAudioSampleStore : IUnknown {
    static constexpr IID kIID = MakeGuid("D352B69A-D80D-46FC-A7C8-417026790897");
    // The samples (never changed once shared); null when the object holds none.
    STDMETHOD(GetShared)(SharedAudio* audio) PURE;
};
SUITE_DEFINE_IID(IAudioSampleStore);

} // namespace audioengine
