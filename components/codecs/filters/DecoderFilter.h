// CDecoderFilter: the MPEG-2 video, AVC, DivX/MPEG-4, AAC and MPEG audio decoders and the stock
// decoders for every other codec ("In" -> "Out") over
// libavcodec. Pictures leave as I420 at the stream's size, sound as interleaved 16-bit PCM.
// When the only downstream filter is the discarding file sink, nothing is decoded.
//
// Threads: Receive/EndOfStream/flushes on the upstream streaming thread, under the base's receive
// lock; connection and state changes on the control thread.
// Ownership: the decoder, scaler and resampler belong to the filter and live from
// StartStreaming to StopStreaming.
#pragma once

#include "AudioResampler.h"
#include "Decoder.h"
#include "DvdStreamInterfaces.h"
#include "ModuleConfigFilter.h"
#include "SubpictureOverlay.h"
#include "VideoScaler.h"

#include "mediagraph/TransformFilter.h"

#include <memory>
#include <mutex>

namespace codecs {

inline constexpr CLSID CLSID_Mpeg2VideoDecoder = MakeGuid("{BC4EB321-771F-4E9F-AF67-37C631ECA106}");
inline constexpr CLSID CLSID_AvcDecoder = MakeGuid("{96B9D0ED-8D13-4171-A983-B84D88D627BE}");
inline constexpr CLSID CLSID_DivxDecoder = MakeGuid("{FC86AD6C-894A-44E9-A283-4B5A9DD6CA65}");
inline constexpr CLSID CLSID_AacDecoder = MakeGuid("{19987CEE-DEE8-49DC-98EC-F21380AA9E68}");
// The platform's stock MPEG audio decoder (Layer 1/2/3), for the audio of MPEG files.
inline constexpr CLSID CLSID_MpegAudioDecoder = MakeGuid("{4A2286E0-7BEF-11CE-9BD9-0000E202599C}");
// The filter library's file sink; as a decoder's only downstream it discards what it gets.
inline constexpr CLSID CLSID_FileRenderFilter = MakeGuid("{D54CE642-6ABA-4C17-AA17-D712E9AE8036}");

class CDecoderFilter;

// The MPEG-2 decoder's "SubPicture In": takes a DVD subpicture stream, whose pictures the decoder
// draws onto the video pictures they belong to (colours from the palette set through
// ISubpicturePalette).
class CSubpictureInputPin final : public mg::CBaseInputPin {
public:
    explicit CSubpictureInputPin(CDecoderFilter* filter);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override { return S_OK; }

private:
    CDecoderFilter* decoder_;
};

class CDecoderFilter : public WithModuleConfig<mg::CTransformFilter>, public ISubpicturePalette {
public:
    MG_DECLARE_IUNKNOWN(WithModuleConfig<mg::CTransformFilter>)

    // AnyVideo and AnyAudio take every codec libavcodec decodes (the stock decoders).
    enum class Kind { Mpeg2Video, Avc, Mpeg4, Aac, MpegAudio, AnyVideo, AnyAudio };
    explicit CDecoderFilter(Kind kind);
    // A decoder under another name and class identifier.
    CDecoderFilter(Kind kind, const char16_t* name, const CLSID& clsid);

    // The MPEG-2 decoder has a third pin, "SubPicture In".
    int GetPinCount() override { return subpicture_ ? 3 : 2; }
    mg::CBasePin* GetPin(int n) override;

    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) override;
    HRESULT Receive(IMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;

    STDMETHODIMP SetPalette(const std::uint32_t* colours, ULONG count) override;
    // A subpicture packet from "SubPicture In" (streaming thread).
    HRESULT ReceiveSubpicture(IMediaSample* sample);

    // True while streaming when the output goes to a discarding sink (for the tests).
    bool SkipsDecoding() const { return skip_; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    bool Accepts(AVCodecID id) const;
    HRESULT DeliverFrames();
    // Cuts the decoded sound (interleaved 16-bit) that lies before the file's start.
    static void DropPriming(AVFrame* pcm);

    Kind kind_;
    CodecParametersPtr params_;
    AVRational frameRate_{0, 1};
    Decoder decoder_;
    VideoScaler scaler_;
    std::unique_ptr<AudioResampler> resampler_;
    FramePtr frame_, converted_;
    PacketPtr packet_;
    REFERENCE_TIME nextPts_ = 0;
    bool skip_ = false;
    std::unique_ptr<CSubpictureInputPin> subpicture_;
    std::mutex subpictureLock_; // guards overlay_
    SubpictureOverlay overlay_;
    // A preroll sample came in this run: pictures before time 0 are decoded, not delivered.
    bool preroll_ = false;
};

} // namespace codecs
