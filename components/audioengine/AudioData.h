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

// Answered by this engine's device: how many frames the coming collection will hold, so that it is
// kept in one block from the start instead of growing (a hint: more or fewer may come).
struct IAudioDeviceHint : IUnknown {
    static constexpr IID kIID = MakeGuid("9A3B1E52-6C4D-4F1A-8E27-5B0D3C9F7A61");
    STDMETHOD(ExpectFrames)(LONGLONG frames) PURE;
};
SUITE_DEFINE_IID(IAudioDeviceHint);

} // namespace audioengine
