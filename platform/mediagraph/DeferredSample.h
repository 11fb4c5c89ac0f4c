// IDeferredSample: our own extension of the graph's samples. A producer may leave a sample's bytes
// in another form (a decoded picture in its decoder's buffers) instead of copying them in; the
// first GetPointer writes them into the sample's buffer, so every consumer still sees plain bytes,
// while a consumer that knows the form takes it as it is and saves the copy.
#pragma once

#include "mediagraph/FilterInterfaces.h"

namespace mg {

// The bytes of a sample in the producer's own form.
class ISampleContent {
public:
    virtual ~ISampleContent() = default;
    // Writes the bytes into the sample's buffer of `size` bytes.
    virtual void WriteTo(BYTE* buffer, long size) const = 0;
    // A second holder of the same bytes, for another sample (a filter passing them on).
    virtual ISampleContent* Clone() const = 0;
    // The content in the form named by `kind`, or null when it has another form.
    virtual const void* As(const GUID& kind) const = 0;
};

} // namespace mg

struct IDeferredSample : IUnknown {
    static constexpr IID kIID = MakeGuid("D7F34ABB-47FD-4279-A03A-53D6E5746199");
    // The sample takes ownership of `content` (null clears it); the producer sets the actual
    // data length as it would after writing the bytes.
    STDMETHOD(SetContent)(mg::ISampleContent* content) PURE;
    // The content not yet written into the buffer, or null; it stays the sample's.
    STDMETHOD_(const mg::ISampleContent*, GetContent)() PURE;
};
SUITE_DEFINE_IID(IDeferredSample);
