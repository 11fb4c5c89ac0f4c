// CEncoderFilter: the video encoders (MPEG-2, AVC, MPEG-4 Part 2 / H.263, DivX, DV) and audio
// encoders (MPEG-1 Layer 2, AAC), "In" -> "Out". The codec is opened from the committed
// parameters when the output pin is connected (its media type carries the codec's parameters),
// and again at each new start of streaming; sizes or rates it cannot take fail that connection.
//
// Threads: Receive/EndOfStream on the upstream streaming thread, under the base's receive lock;
// configuration, connection and state changes on the control thread.
// Ownership: the engine encoder belongs to the filter.
#pragma once

#include "AudioEncoder.h"
#include "ModuleConfigFilter.h"
#include "VideoEncoder.h"

#include "mediagraph/TransformFilter.h"

#include <memory>

namespace codecs {

inline constexpr CLSID CLSID_Mpeg2VideoEncoder = MakeGuid("{00098205-76CC-497E-98A1-6EF10D0BF26C}");
inline constexpr CLSID CLSID_Mp2AudioEncoder = MakeGuid("{15BEBB32-5BB5-42B6-B45A-BA49F78BA19F}");
inline constexpr CLSID CLSID_AvcEncoder = MakeGuid("{89E38862-6553-4936-9202-D6AAF66E96CB}");
inline constexpr CLSID CLSID_Mpeg4Part2Encoder = MakeGuid("{4D6D1E58-D8C4-47B4-B968-836F443AAC90}");
inline constexpr CLSID CLSID_AacEncoder = MakeGuid("{34C7AD29-A6FD-48E1-9AEF-E7A7397912B7}");
// Our own identifiers of the two video-compressor category entries.
inline constexpr CLSID CLSID_DivxEncoder = MakeGuid("{6C2A9E4B-1F3D-4A7C-8E55-D1B0E5A4D550}");
inline constexpr CLSID CLSID_DvVideoEncoder = MakeGuid("{B4E5D1C3-7A29-4F60-9C2E-5D8A1F3B6E70}");

class CEncoderFilter : public WithModuleConfig<mg::CTransformFilter> {
public:
    enum class Kind { Mpeg2Video, Avc, Mpeg4Part2, Divx, Dv, Mp2, Aac };
    explicit CEncoderFilter(Kind kind);

    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) override;
    HRESULT BreakConnect(PIN_DIRECTION dir) override;
    HRESULT Receive(IMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;

    // DV: NTSC (720x480, 29.97 fps) instead of PAL; set through the DV encoder's format call.
    // A codec opened for the other format is opened again.
    void SetDvNtsc(bool ntsc) {
        if (ntsc != dvNtsc_)
            video_.reset();
        dvNtsc_ = ntsc;
    }

protected:
    HRESULT OnCommit() override;

private:
    bool IsVideo() const { return kind_ != Kind::Mp2 && kind_ != Kind::Aac; }
    HRESULT OpenCodec();
    HRESULT DeliverPackets();

    Kind kind_;
    bool dvNtsc_ = false;
    // The input's format.
    int width_ = 0, height_ = 0;
    AVRational frameRate_{0, 1};
    int rate_ = 0, channels_ = 0;
    std::unique_ptr<VideoEncoder> video_;
    std::unique_ptr<AudioEncoder> audio_;
    bool used_ = false; // the open codec has already encoded a stream
    FramePtr frame_;
    PacketPtr packet_;
};

} // namespace codecs
