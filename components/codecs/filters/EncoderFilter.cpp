// The encoder filters over the engine's encoders.
#include "EncoderFilter.h"

#include "ComponentSettings.h"
#include "EngineError.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

namespace codecs {

namespace {
struct KindInfo {
    const char16_t* name;
    const CLSID* clsid;
};
KindInfo Info(CEncoderFilter::Kind k) {
    switch (k) {
    case CEncoderFilter::Kind::Mpeg2Video:
        return {u"MPEG-2 Video Encoder", &CLSID_Mpeg2VideoEncoder};
    case CEncoderFilter::Kind::Avc:
        return {u"AVC Video Encoder", &CLSID_AvcEncoder};
    case CEncoderFilter::Kind::Mpeg4Part2:
        return {u"MPEG-4 Part 2 Video Encoder", &CLSID_Mpeg4Part2Encoder};
    case CEncoderFilter::Kind::Divx:
        return {u"DivX Pro 5.x Codec", &CLSID_DivxEncoder};
    case CEncoderFilter::Kind::Dv:
        return {u"DV Video Encoder", &CLSID_DvVideoEncoder};
    case CEncoderFilter::Kind::Mp2:
        return {u"MPEG-1 Layer 2 Audio Encoder", &CLSID_Mp2AudioEncoder};
    case CEncoderFilter::Kind::Aac:
        return {u"AAC Audio Encoder", &CLSID_AacEncoder};
    }
    return {u"Encoder", &CLSID_AacEncoder};
}
std::initializer_list<GUID> SupportedOf(CEncoderFilter::Kind k) {
    static const std::initializer_list<GUID> kMpeg2 = {param::kVideoPreset, param::kRateControl,
                                                       param::kBitrate, param::kClosedGop};
    static const std::initializer_list<GUID> kAvc = {param::kVideoPreset, param::kAvcApplyPreset,
                                                     param::kRateControl, param::kBitrate};
    static const std::initializer_list<GUID> kMpeg4 = {param::kVideoPreset, param::kMpeg4ApplyPreset,
                                                       param::kRateControl, param::kBitrate};
    static const std::initializer_list<GUID> kMp2 = {
        param::kMp2Layer, param::kMp2Copyright, param::kMp2Original, param::kMp2Emphasis,
        param::kMp2Crc,   param::kMp2Channels,  param::kBitrate};
    static const std::initializer_list<GUID> kAac = {param::kBitrate};
    static const std::initializer_list<GUID> kNone = {};
    switch (k) {
    case CEncoderFilter::Kind::Mpeg2Video:
        return kMpeg2;
    case CEncoderFilter::Kind::Avc:
        return kAvc;
    case CEncoderFilter::Kind::Mpeg4Part2:
        return kMpeg4;
    case CEncoderFilter::Kind::Mp2:
        return kMp2;
    case CEncoderFilter::Kind::Aac:
        return kAac;
    default:
        return kNone;
    }
}
} // namespace

CEncoderFilter::CEncoderFilter(Kind kind)
    : WithModuleConfig(SupportedOf(kind), Info(kind).name, *Info(kind).clsid), kind_(kind) {}

HRESULT CEncoderFilter::CheckInputType(const mg::CMediaType& in) {
    if (IsVideo()) {
        LONG w = 0, h = 0;
        if (!IsRawVideo(in) || !in.GetVideoSize(&w, &h) || w <= 0 || h <= 0)
            return VFW_E_TYPE_NOT_ACCEPTED;
        // 4:2:0 pictures need even sizes; DV scales every picture to its own size.
        if (kind_ != Kind::Dv && ((w & 1) || (h & 1)))
            return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }
    return IsPcm(in) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CEncoderFilter::SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) {
    if (dir != PINDIR_INPUT)
        return S_OK;
    video_.reset();
    audio_.reset();
    if (IsVideo()) {
        LONG w = 0, h = 0;
        mt.GetVideoSize(&w, &h);
        width_ = w;
        height_ = h;
        frameRate_ = RateFromFrameDuration(mt.GetAvgTimePerFrame());
    } else {
        auto wfx = mt.GetWaveFormat();
        rate_ = int(wfx->nSamplesPerSec);
        channels_ = wfx->nChannels;
    }
    return S_OK;
}

HRESULT CEncoderFilter::BreakConnect(PIN_DIRECTION dir) {
    if (dir == PINDIR_INPUT) {
        video_.reset();
        audio_.reset();
    }
    return S_OK;
}

HRESULT CEncoderFilter::OnCommit() {
    // New values apply when the codec is next opened.
    if (!IsActive()) {
        video_.reset();
        audio_.reset();
    }
    return S_OK;
}

HRESULT CEncoderFilter::OpenCodec() {
    used_ = false;
    const ModuleParameters& p = Parameters();
    if (IsVideo()) {
        VideoEncoderSettings s;
        switch (kind_) {
        case Kind::Mpeg2Video:
            s = Mpeg2VideoSettings(p, frameRate_);
            break;
        case Kind::Avc:
            s = AvcSettings(p);
            break;
        case Kind::Mpeg4Part2:
            s = Mpeg4Part2Settings(p);
            break;
        case Kind::Divx:
            s = DivxPreset();
            break;
        default:
            s = DvPreset(dvNtsc_);
            break;
        }
        auto e = std::make_unique<VideoEncoder>();
        if (HRESULT hr = e->Open(s, width_, height_, frameRate_); FAILED(hr))
            return hr;
        video_ = std::move(e);
    } else {
        AudioEncoderSettings s = kind_ == Kind::Mp2 ? Mp2Settings(p) : AacSettings(p);
        auto e = std::make_unique<AudioEncoder>();
        if (HRESULT hr = e->Open(s, rate_, channels_); FAILED(hr))
            return hr;
        audio_ = std::move(e);
    }
    return S_OK;
}

HRESULT CEncoderFilter::GetMediaType(int position, mg::CMediaType* out) {
    if (HRESULT hr = SingleOutputTypeAt(position); hr != S_OK)
        return hr;
    if (!video_ && !audio_)
        if (HRESULT hr = OpenCodec(); FAILED(hr))
            return hr;
    if (video_)
        *out = CompressedType(video_->Parameters().get(), video_->Context()->framerate);
    else
        *out = CompressedType(audio_->Parameters().get(), {0, 1});
    return S_OK;
}

HRESULT CEncoderFilter::CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) {
    if (!video_ && !audio_) {
        // The input is connected again while the output keeps its type (a filter put in front
        // of the encoder): that type still holds for pictures or sound of the same format.
        if (Input()->IsConnected())
            return E_UNEXPECTED;
        if (IsVideo()) {
            LONG w = 0, h = 0;
            in.GetVideoSize(&w, &h);
            return w == width_ && h == height_ &&
                           av_cmp_q(RateFromFrameDuration(in.GetAvgTimePerFrame()), frameRate_) == 0
                       ? S_OK
                       : VFW_E_TYPE_NOT_ACCEPTED;
        }
        auto wfx = in.GetWaveFormat();
        return wfx && int(wfx->nSamplesPerSec) == rate_ && wfx->nChannels == channels_
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    mg::CMediaType mine;
    if (HRESULT hr = GetMediaType(0, &mine); FAILED(hr))
        return hr;
    return out.majortype == mine.majortype && out.subtype == mine.subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CEncoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (IsVideo()) {
        int w = video_ ? video_->Context()->width : width_, h = video_ ? video_->Context()->height : height_;
        return mg::SetBufferProperties(allocator, 8, long(w) * h * 2 + 65536, request);
    }
    return mg::SetBufferProperties(allocator, 16, 65536, request);
}

HRESULT CEncoderFilter::StartStreaming() {
    if ((!video_ && !audio_) || used_)
        if (HRESULT hr = OpenCodec(); FAILED(hr))
            return hr;
    used_ = true;
    frame_ = MakeFrame();
    packet_ = MakePacket();
    return S_OK;
}

HRESULT CEncoderFilter::StopStreaming() {
    return S_OK;
}

HRESULT CEncoderFilter::DeliverPackets() {
    for (;;) {
        HRESULT hr = video_ ? video_->ReceivePacket(packet_.get()) : audio_->ReceivePacket(packet_.get());
        if (hr == S_FALSE)
            return S_OK;
        if (FAILED(hr))
            return hr;
        ComPtr<IMediaSample> out;
        hr = Output()->GetDeliveryBuffer(out.GetAddressOf(), nullptr, nullptr, 0);
        if (SUCCEEDED(hr))
            hr = PacketToSample(packet_.get(), out);
        av_packet_unref(packet_.get());
        if (FAILED(hr))
            return hr;
        hr = Output()->Deliver(out);
        if (hr != S_OK)
            return hr;
    }
}

HRESULT CEncoderFilter::Receive(IMediaSample* in) {
    if (!video_ && !audio_)
        return VFW_E_WRONG_STATE;
    HRESULT hr;
    if (video_) {
        // An encoder that copies or converts what it is given reads the picture straight from
        // the sample.
        hr = video_->CanBorrow(width_, height_, AV_PIX_FMT_YUV420P) ? WrapSampleAsFrame(in, width_, height_, frame_.get())
                                                                    : SampleToFrame(in, width_, height_, frame_.get());
        if (SUCCEEDED(hr))
            hr = video_->Encode(frame_.get());
    } else {
        hr = PcmSampleToFrame(in, rate_, channels_, frame_.get());
        if (SUCCEEDED(hr) && frame_->nb_samples > 0)
            hr = audio_->Encode(frame_.get());
    }
    av_frame_unref(frame_.get());
    if (FAILED(hr))
        return StreamingError(hr);
    hr = DeliverPackets();
    return FAILED(hr) ? StreamingError(hr) : hr;
}

HRESULT CEncoderFilter::EndOfStream() {
    if (video_ || audio_) {
        HRESULT hr = video_ ? video_->Finish() : audio_->Finish();
        if (SUCCEEDED(hr))
            hr = DeliverPackets();
        if (FAILED(hr))
            return StreamingError(hr);
    }
    return mg::CTransformFilter::EndOfStream();
}

} // namespace codecs
