// CAC3Decoder ("AC3 Decoder"): gathers a compressed AC-3 stream into whole frames and decodes
// each into 16-bit stereo PCM through the AC-3 library.
//
// Class identifier: CLSID_AC3Decoder {982788F5-87AD-4F7C-862E-6D18549E9554}.
// Pins: "XForm In" (identifier "In"), input, MEDIATYPE_Audio / MEDIASUBTYPE_DOLBY_AC3 with a
// WAVEFORMATEX block (its rate becomes the output rate); "XForm Out" (identifier "Out"), output,
// MEDIATYPE_Audio / MEDIASUBTYPE_PCM, 2 channels, 16 bits, the input's rate.
// Threads: Receive and EndOfStream on the upstream streaming thread under the transform base's
// receive lock, which guards the framer and the decoder; StartStreaming/StopStreaming on the
// control thread under the same lock.
// Output: one sample per frame (6,144 bytes), stamped from the frame's position in the stream:
// the first frame that starts in an input sample with a time takes that time, later frames
// follow at 1,536 samples per frame. A frame that fails to decode or fails its CRC is replaced by
// silence of the same length, so the time line stays whole.
// Samples: input samples stay the caller's; each output sample is handed downstream and released.
#pragma once

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include "Tolliver.h"

#include <array>
#include <memory>

namespace wexbridge {

class CAC3Decoder : public mg::CTransformFilter {
public:
    static constexpr int kSamplesPerFrame = 1536;

    CAC3Decoder();

    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Receive(IMediaSample* in) override;
    HRESULT StartStreaming() override;
    HRESULT EndOfStream() override;

protected:
    ~CAC3Decoder() override;

private:
    struct DecoderDeleter {
        void operator()(Ac3Decoder* d) const { AC3_DestroyDecoder(d); }
    };
    void ResetFramer();
    HRESULT DeliverFrame();

    std::unique_ptr<Ac3Decoder, DecoderDeleter> decoder_;
    std::array<unsigned char, AC3_MAX_FRAME_BYTES> frame_{};
    int gathered_ = 0;
    int frameBytes_ = 0; // 0: length not known yet
    int rate_ = 0;
    bool inFrame_ = false;
    // Time of the frame in progress when it started in a stamped sample; the running clock else.
    bool frameTimeKnown_ = false;
    REFERENCE_TIME frameTime_ = 0;
    REFERENCE_TIME nextTime_ = 0;
};

} // namespace wexbridge
