// The decoder filters over libavcodec.
#include "DecoderFilter.h"

#include "EngineError.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

#include <algorithm>
#include <cstring>

namespace codecs {

namespace {
const char16_t* NameOf(CDecoderFilter::Kind k) {
    switch (k) {
    case CDecoderFilter::Kind::Mpeg2Video:
        return u"MPEG-2 Video Decoder";
    case CDecoderFilter::Kind::Avc:
        return u"AVC Video Decoder";
    case CDecoderFilter::Kind::Mpeg4:
        return u"DivX Video Decoder";
    case CDecoderFilter::Kind::Aac:
        return u"AAC Audio Decoder";
    case CDecoderFilter::Kind::MpegAudio:
        return u"MPEG Audio Decoder";
    case CDecoderFilter::Kind::AnyVideo:
        return u"Video Decoder";
    case CDecoderFilter::Kind::AnyAudio:
        return u"Audio Decoder";
    }
    return u"Decoder";
}
const CLSID& ClsidOf(CDecoderFilter::Kind k) {
    switch (k) {
    case CDecoderFilter::Kind::Mpeg2Video:
        return CLSID_Mpeg2VideoDecoder;
    case CDecoderFilter::Kind::Avc:
        return CLSID_AvcDecoder;
    case CDecoderFilter::Kind::Mpeg4:
        return CLSID_DivxDecoder;
    case CDecoderFilter::Kind::Aac:
        return CLSID_AacDecoder;
    case CDecoderFilter::Kind::MpegAudio:
    case CDecoderFilter::Kind::AnyVideo:
    case CDecoderFilter::Kind::AnyAudio:
        return CLSID_MpegAudioDecoder;
    }
    return CLSID_AacDecoder;
}
bool IsVideoKind(CDecoderFilter::Kind k) {
    return k != CDecoderFilter::Kind::Aac && k != CDecoderFilter::Kind::MpegAudio &&
           k != CDecoderFilter::Kind::AnyAudio;
}
} // namespace

CSubpictureInputPin::CSubpictureInputPin(CDecoderFilter* filter)
    : mg::CBaseInputPin(filter, u"SubPicture In", u"SubPicture In"), decoder_(filter) {}

HRESULT CSubpictureInputPin::CheckMediaType(const mg::CMediaType& mt) {
    return mt.subtype == MEDIASUBTYPE_DVD_SUBPICTURE ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP CSubpictureInputPin::Receive(IMediaSample* sample) {
    HRESULT hr = mg::CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    return decoder_->ReceiveSubpicture(sample);
}

HRESULT CDecoderFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_ISubpicturePalette && subpicture_)
        return mg::GetInterface(static_cast<ISubpicturePalette*>(this), ppv);
    return WithModuleConfig<mg::CTransformFilter>::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CDecoderFilter::SetPalette(const std::uint32_t* colours, ULONG count) {
    if (!colours || count != 16)
        return E_INVALIDARG;
    std::array<std::uint32_t, 16> palette{};
    std::copy_n(colours, 16, palette.begin());
    std::lock_guard lock(subpictureLock_);
    overlay_.SetPalette(palette);
    return S_OK;
}

HRESULT CDecoderFilter::ReceiveSubpicture(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (skip_ || FAILED(sample->GetPointer(&data)))
        return S_OK;
    REFERENCE_TIME start = 0, stop = 0;
    const std::int64_t time = SUCCEEDED(sample->GetTime(&start, &stop)) ? start : AV_NOPTS_VALUE;
    std::lock_guard lock(subpictureLock_);
    if (!overlay_.IsOpen() && FAILED(overlay_.Open()))
        return S_OK; // no subpicture decoder: the pictures go out without
    // A damaged subpicture is left out; the video goes on.
    overlay_.Decode(data, int(sample->GetActualDataLength()), time);
    return S_OK;
}

CDecoderFilter::CDecoderFilter(Kind kind) : CDecoderFilter(kind, NameOf(kind), ClsidOf(kind)) {}

CDecoderFilter::CDecoderFilter(Kind kind, const char16_t* name, const CLSID& clsid)
    : WithModuleConfig({param::kDecoderTiming, param::kDecoderFrameRate}, name, clsid), kind_(kind) {
    if (kind == Kind::Mpeg2Video)
        subpicture_ = std::make_unique<CSubpictureInputPin>(this);
}

mg::CBasePin* CDecoderFilter::GetPin(int n) {
    if (n == 2)
        return subpicture_.get();
    return mg::CTransformFilter::GetPin(n);
}

bool CDecoderFilter::Accepts(AVCodecID id) const {
    switch (kind_) {
    case Kind::Mpeg2Video:
        return id == AV_CODEC_ID_MPEG2VIDEO || id == AV_CODEC_ID_MPEG1VIDEO;
    case Kind::Avc:
        return id == AV_CODEC_ID_H264;
    case Kind::Mpeg4:
        return id == AV_CODEC_ID_MPEG4 || id == AV_CODEC_ID_H263 || id == AV_CODEC_ID_MSMPEG4V3;
    case Kind::Aac:
        return id == AV_CODEC_ID_AAC;
    case Kind::MpegAudio:
        return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
    case Kind::AnyVideo:
        return avcodec_get_type(id) == AVMEDIA_TYPE_VIDEO;
    case Kind::AnyAudio:
        return avcodec_get_type(id) == AVMEDIA_TYPE_AUDIO;
    }
    return false;
}

HRESULT CDecoderFilter::CheckInputType(const mg::CMediaType& in) {
    CodecParametersPtr p = ParametersFromType(in);
    if (!p || !Accepts(p->codec_id) || !avcodec_find_decoder(p->codec_id))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (IsVideoKind(kind_) && (p->width <= 0 || p->height <= 0))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (!IsVideoKind(kind_) && (p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CDecoderFilter::SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) {
    if (dir == PINDIR_INPUT) {
        params_ = ParametersFromType(mt, &frameRate_);
        if (!params_)
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CDecoderFilter::GetMediaType(int position, mg::CMediaType* out) {
    if (!params_)
        return E_UNEXPECTED;
    if (HRESULT hr = SingleOutputTypeAt(position); hr != S_OK)
        return hr;
    if (IsVideoKind(kind_))
        *out = RawVideoType(params_->width, params_->height, FrameDurationFromRate(frameRate_));
    else
        *out = PcmType(params_->sample_rate, params_->ch_layout.nb_channels);
    return S_OK;
}

HRESULT CDecoderFilter::CheckTransform(const mg::CMediaType&, const mg::CMediaType& out) {
    if (!params_)
        return E_UNEXPECTED;
    if (IsVideoKind(kind_)) {
        LONG w = 0, h = 0;
        if (!IsRawVideo(out) || !out.GetVideoSize(&w, &h) || w != params_->width || h != params_->height)
            return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }
    auto wfx = out.GetWaveFormat();
    if (!IsPcm(out) || !wfx || int(wfx->nSamplesPerSec) != params_->sample_rate ||
        wfx->nChannels != params_->ch_layout.nb_channels)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CDecoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (IsVideoKind(kind_))
        return mg::SetBufferProperties(allocator, 4, RawVideoSize(params_->width, params_->height), request);
    return mg::SetBufferProperties(allocator, 8, 8192 * 8 * 2, request);
}

HRESULT CDecoderFilter::StartStreaming() {
    skip_ = false;
    if (IPin* peer = Output()->GetConnected()) {
        PIN_INFO info{};
        if (SUCCEEDED(peer->QueryPinInfo(&info)) && info.pFilter) {
            CLSID clsid{};
            if (SUCCEEDED(info.pFilter->GetClassID(&clsid)) && clsid == CLSID_FileRenderFilter)
                skip_ = true;
            info.pFilter->Release();
        }
    }
    if (skip_)
        return S_OK;
    decoder_ = Decoder();
    if (HRESULT hr = decoder_.Open(params_.get(), kTime100ns); FAILED(hr))
        return hr;
    if (IsVideoKind(kind_)) {
        scaler_ = VideoScaler();
        scaler_.Configure(params_->width, params_->height, AV_PIX_FMT_YUV420P);
    } else {
        resampler_ = std::make_unique<AudioResampler>();
        resampler_->Configure(params_->sample_rate, params_->ch_layout.nb_channels, AV_SAMPLE_FMT_S16);
    }
    frame_ = MakeFrame();
    converted_ = MakeFrame();
    packet_ = MakePacket();
    nextPts_ = 0;
    preroll_ = false;
    {
        std::lock_guard lock(subpictureLock_);
        overlay_.Close();
    }
    return S_OK;
}

HRESULT CDecoderFilter::StopStreaming() {
    decoder_ = Decoder();
    std::lock_guard lock(subpictureLock_);
    overlay_.Close();
    return S_OK;
}

void CDecoderFilter::DropPriming(AVFrame* pcm) {
    // The demultiplexer counts times from the file's start: what the container puts before it
    // (an MP4 edit list's or an MP3 header's encoder delay) is the encoder's priming.
    if (pcm->pts == AV_NOPTS_VALUE || pcm->pts >= 0 || pcm->nb_samples <= 0 || pcm->sample_rate <= 0)
        return;
    const std::int64_t early = av_rescale_rnd(-pcm->pts, pcm->sample_rate, 10'000'000, AV_ROUND_NEAR_INF);
    const int drop = int(std::min<std::int64_t>(early, pcm->nb_samples));
    const int frameBytes = pcm->ch_layout.nb_channels * 2; // interleaved 16-bit
    std::memmove(pcm->data[0], pcm->data[0] + std::size_t(drop) * frameBytes,
                 std::size_t(pcm->nb_samples - drop) * frameBytes);
    pcm->nb_samples -= drop;
    pcm->pts = 0;
}

HRESULT CDecoderFilter::DeliverFrames() {
    // The frame rate the caller gave (the AVC decoder's parameter), for pictures without time stamps.
    AVRational fallbackRate = frameRate_;
    if (auto fps = Parameters().Real(param::kDecoderFrameRate); fps && *fps > 0)
        fallbackRate = av_d2q(*fps, 100000);
    REFERENCE_TIME frameDuration = FrameDurationFromRate(fallbackRate);
    if (frameDuration <= 0)
        frameDuration = 400'000;
    while (decoder_.Receive(frame_.get()) == S_OK) {
        if (frame_->pts == AV_NOPTS_VALUE)
            frame_->pts = nextPts_;
        ComPtr<IMediaSample> out;
        HRESULT hr = Output()->GetDeliveryBuffer(out.GetAddressOf(), nullptr, nullptr, 0);
        if (FAILED(hr)) {
            av_frame_unref(frame_.get());
            return hr;
        }
        if (IsVideoKind(kind_)) {
            REFERENCE_TIME d = frame_->pkt_duration > 0 ? frame_->pkt_duration : frameDuration;
            nextPts_ = frame_->pts + d;
            if (preroll_ && frame_->pts < 0) { // before the start position
                av_frame_unref(frame_.get());
                continue;
            }
            hr = scaler_.Convert(frame_.get(), converted_.get());
            if (SUCCEEDED(hr) && subpicture_) {
                std::lock_guard lock(subpictureLock_);
                if (overlay_.ShowsAt(frame_->pts)) {
                    if (av_frame_make_writable(converted_.get()) < 0)
                        hr = E_OUTOFMEMORY;
                    else
                        overlay_.Draw(converted_.get(), frame_->pts);
                }
            }
            if (SUCCEEDED(hr))
                hr = HandFrameToSample(converted_.get(), d, out); // copied only if asked for
        } else {
            hr = resampler_->Convert(frame_.get(), converted_.get());
            if (SUCCEEDED(hr))
                DropPriming(converted_.get());
            if (SUCCEEDED(hr) && converted_->nb_samples == 0) {
                av_frame_unref(frame_.get());
                continue;
            }
            if (SUCCEEDED(hr))
                hr = PcmFrameToSample(converted_.get(), out);
        }
        av_frame_unref(frame_.get());
        av_frame_unref(converted_.get());
        if (FAILED(hr))
            return hr;
        hr = Output()->Deliver(out);
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CDecoderFilter::Receive(IMediaSample* in) {
    if (skip_)
        return S_OK;
    if (!decoder_.IsOpen())
        return VFW_E_WRONG_STATE;
    if (in->IsPreroll() == S_OK)
        preroll_ = true;
    HRESULT hr = SampleToPacket(in, packet_.get());
    if (FAILED(hr))
        return StreamingError(hr);
    hr = decoder_.Send(packet_.get());
    if (hr == S_FALSE) { // drain first, then the packet goes in
        if (HRESULT d = DeliverFrames(); d != S_OK)
            return FAILED(d) ? StreamingError(d) : d;
        hr = decoder_.Send(packet_.get());
    }
    av_packet_unref(packet_.get());
    if (FAILED(hr))
        return StreamingError(hr);
    hr = DeliverFrames();
    return FAILED(hr) ? StreamingError(hr) : hr;
}

HRESULT CDecoderFilter::EndOfStream() {
    if (decoder_.IsOpen() && !skip_) {
        decoder_.Send(nullptr);
        if (HRESULT hr = DeliverFrames(); FAILED(hr))
            return StreamingError(hr);
    }
    return mg::CTransformFilter::EndOfStream();
}

HRESULT CDecoderFilter::EndFlush() {
    decoder_.Flush();
    return mg::CTransformFilter::EndFlush();
}

} // namespace codecs
