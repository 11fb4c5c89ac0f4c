// AudioData: decoded audio held in memory (interleaved floats of every channel) and the engine's
// private interface through which its objects share such audio instead of copying it.
#pragma once

#include "core/Unknown.h"

#include <sys/mman.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace audioengine {

// Large sample buffers (minutes of audio) come straight from the system in huge pages where it
// offers them, which spares most of the page faults of filling hundreds of megabytes; small ones
// come from the heap.
template <typename T> struct SampleAllocator {
    using value_type = T;
    static constexpr std::size_t kLarge = std::size_t(8) << 20;
    SampleAllocator() = default;
    template <typename U> SampleAllocator(const SampleAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLarge) {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            ::madvise(p, bytes, MADV_HUGEPAGE);
            return static_cast<T*>(p);
        }
        if (void* p = std::malloc(bytes ? bytes : 1))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLarge)
            ::munmap(p, bytes);
        else
            std::free(p);
    }
    template <typename U> bool operator==(const SampleAllocator<U>&) const { return true; }
};
using SampleVector = std::vector<float, SampleAllocator<float>>;

struct AudioData {
    long rate = 0;
    short channels = 0;
    SampleVector samples;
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
