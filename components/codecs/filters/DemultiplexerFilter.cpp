// The MPEG and MP4 demultiplexer filters.
#include "DemultiplexerFilter.h"

#include "AsyncReaderSource.h"
#include "EngineError.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

#include <algorithm>
#include <limits>
#include <string>

namespace codecs {

namespace {
// The pin of DVD subpicture stream 0x20 + n of private stream 1 (0xBD = 189).
std::u16string SubpicturePinName(int streamId) {
    const std::string n = "Subpicture (ID 189/" + std::to_string(streamId & 0xFF) + " @ Prog# 0)";
    return std::u16string(n.begin(), n.end());
}
} // namespace

// ---- input pin ------------------------------------------------------------------------------

CDemuxInputPin::CDemuxInputPin(CDemultiplexerFilter* filter)
    : mg::CBasePin(filter, u"Input", u"Input", PINDIR_INPUT), demux_(filter) {}

HRESULT CDemuxInputPin::CheckMediaType(const mg::CMediaType& mt) {
    return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDemuxInputPin::CheckConnect(IPin* pin) {
    HRESULT hr = mg::CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    ComPtr<IAsyncReader> reader;
    return SUCCEEDED(pin->QueryInterface(IID_IAsyncReader, reader.GetVoidAddress())) ? S_OK
                                                                                     : VFW_E_NO_INTERFACE;
}

HRESULT CDemuxInputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = mg::CBasePin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : demux_->OpenInput(receivePin);
}

HRESULT CDemuxInputPin::BreakConnect() {
    demux_->CloseInput();
    return mg::CBasePin::BreakConnect();
}

// ---- output pins ----------------------------------------------------------------------------

CDemuxOutputPin::CDemuxOutputPin(CDemultiplexerFilter* filter, const char16_t* name, int stream, LONG expectedId)
    : mg::CBaseOutputPin(filter, name, name), demux_(filter), stream_(stream), expectedId_(expectedId) {}

HRESULT CDemuxOutputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return mg::GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    if (riid == IID_IDemuxStreamId)
        return mg::GetInterface(static_cast<IDemuxStreamId*>(this), ppv);
    return mg::CBaseOutputPin::QueryInterfaceExtra(riid, ppv);
}

HRESULT CDemuxOutputPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    const AVStream* st = demux_->StreamAt(stream_);
    if (!st && expectedId_ >= 0) {
        // An announced subpicture stream not seen yet: its type needs nothing of the stream.
        AVCodecParameters* p = avcodec_parameters_alloc();
        if (!p)
            return E_OUTOFMEMORY;
        p->codec_type = AVMEDIA_TYPE_SUBTITLE;
        p->codec_id = AV_CODEC_ID_DVD_SUBTITLE;
        *mt = CompressedType(p, AVRational{0, 1});
        avcodec_parameters_free(&p);
        return S_OK;
    }
    if (!st)
        return E_UNEXPECTED;
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    *mt = CompressedType(st->codecpar,
                         st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? rate : AVRational{0, 1});
    return S_OK;
}

HRESULT CDemuxOutputPin::CheckMediaType(const mg::CMediaType& mt) {
    mg::CMediaType mine;
    if (FAILED(GetMediaType(0, &mine)))
        return E_UNEXPECTED;
    return mt.majortype == mine.majortype && mt.subtype == mine.subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDemuxOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    const AVStream* st = demux_->StreamAt(stream_);
    bool video = st && st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    long frame = video && st->codecpar->width > 0 ? long(st->codecpar->width) * st->codecpar->height * 2 : 0;
    long bytes = std::max(video ? 1024L * 1024 : 256L * 1024, frame);
    return mg::SetBufferProperties(allocator, video ? 8 : 32, bytes, request);
}

STDMETHODIMP CDemuxOutputPin::GetCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    *caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
            AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::CheckCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    DWORD mine = 0;
    GetCapabilities(&mine);
    DWORD asked = *caps;
    *caps &= mine;
    return *caps == asked ? S_OK : *caps ? S_FALSE : E_FAIL;
}
STDMETHODIMP CDemuxOutputPin::IsFormatSupported(const GUID* f) {
    return f && *f == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}
STDMETHODIMP CDemuxOutputPin::QueryPreferredFormat(GUID* f) {
    if (!f)
        return E_POINTER;
    *f = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::GetTimeFormat(GUID* f) {
    return QueryPreferredFormat(f);
}
STDMETHODIMP CDemuxOutputPin::IsUsingTimeFormat(const GUID* f) {
    return IsFormatSupported(f);
}
STDMETHODIMP CDemuxOutputPin::SetTimeFormat(const GUID* f) {
    return f && (*f == TIME_FORMAT_MEDIA_TIME || *f == TIME_FORMAT_NONE) ? S_OK : E_INVALIDARG;
}
STDMETHODIMP CDemuxOutputPin::GetDuration(LONGLONG* d) {
    if (!d)
        return E_POINTER;
    *d = demux_->Duration();
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::GetStopPosition(LONGLONG* s) {
    if (!s)
        return E_POINTER;
    const REFERENCE_TIME stop = demux_->Stop();
    *s = stop >= 0 ? stop : demux_->Duration();
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::GetCurrentPosition(LONGLONG* c) {
    if (!c)
        return E_POINTER;
    *c = demux_->Position();
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::ConvertTimeFormat(LONGLONG* target, const GUID* tf, LONGLONG source,
                                                const GUID* sf) {
    if (!target)
        return E_POINTER;
    bool media = (!tf || *tf == TIME_FORMAT_MEDIA_TIME) && (!sf || *sf == TIME_FORMAT_MEDIA_TIME);
    if (!media)
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                           DWORD stopFlags) {
    if ((stopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning && stop)
        demux_->SetStop(*stop < 0 ? -1 : *stop);
    if ((currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning && current)
        return demux_->SetStart(*current);
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop) {
    if (current)
        *current = demux_->Position();
    if (stop)
        GetStopPosition(stop);
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = demux_->Duration();
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::SetRate(double rate) {
    return rate == 1.0 ? S_OK : E_INVALIDARG;
}
STDMETHODIMP CDemuxOutputPin::GetRate(double* rate) {
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}
STDMETHODIMP CDemuxOutputPin::GetPreroll(LONGLONG* preroll) {
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::GetStreamId(LONG* id) {
    if (!id)
        return E_POINTER;
    const AVStream* st = demux_->StreamAt(stream_);
    if (!st && expectedId_ >= 0) {
        *id = expectedId_;
        return S_OK;
    }
    if (!st)
        return E_UNEXPECTED;
    // libavformat names MPEG audio and video by their PES start code, private stream 1
    // substreams by their substream id.
    *id = LONG(st->id);
    return S_OK;
}

// ---- filter ---------------------------------------------------------------------------------

CDemultiplexerFilter::CDemultiplexerFilter(DemuxFamily family)
    : CDemultiplexerFilter(family, family == DemuxFamily::Mp4 ? u"MP4 Demultiplexer" : u"MPEG Demultiplexer",
                           family == DemuxFamily::Mp4 ? CLSID_Mp4Demultiplexer : CLSID_MpegDemultiplexer) {}

CDemultiplexerFilter::CDemultiplexerFilter(DemuxFamily family, const char16_t* name, const CLSID& clsid)
    : WithModuleConfig({param::kDemuxDvd1, param::kDemuxDvd2, param::kDemuxDvd3, param::kDemuxDvd4,
                        param::kDemuxDvd5, param::kDemuxDvd6},
                       name, clsid),
      family_(family), input_(std::make_unique<CDemuxInputPin>(this)) {}

HRESULT CDemultiplexerFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IDemuxExpectedStreams && family_ == DemuxFamily::ProgramStream)
        return mg::GetInterface(static_cast<IDemuxExpectedStreams*>(this), ppv);
    return WithModuleConfig<mg::CBaseFilter>::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CDemultiplexerFilter::ExpectStream(LONG id) {
    if (id < 0x20 || id > 0x3F)
        return E_INVALIDARG;
    std::lock_guard lock(FilterLock());
    if (input_->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    if (std::find(expected_.begin(), expected_.end(), id) == expected_.end())
        expected_.push_back(id);
    return S_OK;
}

CDemultiplexerFilter::~CDemultiplexerFilter() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

int CDemultiplexerFilter::GetPinCount() {
    return 1 + int(outputs_.size());
}

mg::CBasePin* CDemultiplexerFilter::GetPin(int n) {
    if (n == 0)
        return input_.get();
    if (n > 0 && std::size_t(n) <= outputs_.size())
        return outputs_[std::size_t(n - 1)].get();
    return nullptr;
}

HRESULT CDemultiplexerFilter::OpenInput(IPin* output) {
    ComPtr<IAsyncReader> reader;
    if (FAILED(output->QueryInterface(IID_IAsyncReader, reader.GetVoidAddress())))
        return VFW_E_NO_INTERFACE;
    auto source = std::make_unique<AsyncReaderSource>(reader);
    HRESULT hr = demuxer_.Open(source.get(), family_);
    if (FAILED(hr))
        return hr;
    source_ = std::move(source);
    int videos = 0, audios = 0;
    for (int i = 0; i < demuxer_.StreamCount(); ++i) {
        const AVStream* st = demuxer_.Stream(i);
        AVMediaType type = st->codecpar->codec_type;
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        std::u16string name;
        if (type == AVMEDIA_TYPE_VIDEO)
            name = ++videos == 1 ? u"Video"
                                 : u"Video " + std::u16string(1, char16_t(u'0' + std::min(videos, 9)));
        else if (type == AVMEDIA_TYPE_AUDIO)
            name = ++audios == 1 ? u"Audio"
                                 : u"Audio " + std::u16string(1, char16_t(u'0' + std::min(audios, 9)));
        else if (st->codecpar->codec_id == AV_CODEC_ID_DVD_SUBTITLE)
            name = SubpicturePinName(st->id);
        else
            continue;
        outputs_.push_back(std::make_unique<CDemuxOutputPin>(this, name.c_str(), i));
    }
    probedStreams_ = demuxer_.StreamCount();
    for (LONG id : expected_) {
        const std::u16string name = SubpicturePinName(id);
        const bool seen = std::any_of(outputs_.begin(), outputs_.end(), [&](const auto& pin) {
            LONG have = -1;
            return pin->GetStreamId(&have) == S_OK && have == id &&
                   StreamAt(pin->Stream())->codecpar->codec_id == AV_CODEC_ID_DVD_SUBTITLE;
        });
        if (!seen)
            outputs_.push_back(std::make_unique<CDemuxOutputPin>(this, name.c_str(), -1, id));
    }
    position_ = 0;
    start_ = 0;
    ran_ = false;
    return S_OK;
}

void CDemultiplexerFilter::CloseInput() {
    for (auto& pin : outputs_)
        if (IPin* peer = pin->GetConnected()) {
            peer->Disconnect();
            pin->Disconnect();
        }
    // Callers may still hold these pins: they stay alive (unlisted) until the filter goes.
    for (auto& pin : outputs_)
        retired_.push_back(std::move(pin));
    outputs_.clear();
    demuxer_.Close();
    source_.reset();
}

HRESULT CDemultiplexerFilter::SetStart(REFERENCE_TIME start) {
    std::lock_guard lock(FilterLock());
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    start_ = std::max<REFERENCE_TIME>(start, 0);
    ran_ = true; // the next run seeks
    return S_OK;
}

void CDemultiplexerFilter::OnActive() {
    if (!demuxer_.IsOpen())
        return;
    if (worker_.joinable())
        worker_.join();
    // A program stream is sought by its time stamps, which lands near the position rather than
    // on the key frame before it: reading starts a while earlier, and what lies before the start
    // goes out as preroll.
    constexpr REFERENCE_TIME kSeekLead = 10'000'000;
    if (ran_)
        demuxer_.Seek(std::max<REFERENCE_TIME>(start_ - kSeekLead, 0));
    ran_ = true;
    stop_ = false;
    position_ = start_;
    runStart_ = start_;
    streamStates_.assign(std::size_t(std::max(demuxer_.StreamCount(), 0)), StreamState{start_ > 0, false});
    worker_ = std::thread([this] { Work(); });
}

void CDemultiplexerFilter::OnInactive() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    start_ = 0;
}

void CDemultiplexerFilter::BindLateStream(int stream) {
    const AVStream* st = StreamAt(stream);
    if (!st || st->codecpar->codec_id != AV_CODEC_ID_DVD_SUBTITLE)
        return;
    for (auto& pin : outputs_)
        if (pin->Stream() < 0 && pin->ExpectedId() == LONG(st->id)) {
            pin->Bind(stream);
            return;
        }
}

HRESULT CDemultiplexerFilter::DeliverPacket(AVPacket* pkt, bool* pastStop) {
    // How far behind the stop position reading goes on: reordered pictures and the other
    // streams' packets around the stop arrive within it.
    constexpr REFERENCE_TIME kStopMargin = 10'000'000;
    *pastStop = false;
    if (pkt->stream_index >= probedStreams_ && !expected_.empty()) {
        const bool bound = std::any_of(outputs_.begin(), outputs_.end(),
                                       [&](const auto& pin) { return pin->Stream() == pkt->stream_index; });
        if (!bound)
            BindLateStream(pkt->stream_index);
    }
    for (auto& pin : outputs_) {
        if (pin->Stream() != pkt->stream_index || !pin->IsConnected())
            continue;
        av_packet_rescale_ts(pkt, pkt->time_base, kTime100ns);
        pkt->time_base = kTime100ns;
        const REFERENCE_TIME stop = stopAt_.load();
        // Packets without a time stamp share the state of the stream's packet before them.
        const std::size_t si = std::size_t(pkt->stream_index);
        if (si >= streamStates_.size())
            streamStates_.resize(si + 1);
        StreamState& state = streamStates_[si];
        if (pkt->pts != AV_NOPTS_VALUE) {
            position_ = pkt->pts;
            state.beforeStart = pkt->pts < runStart_;
            if (stop >= 0 && pkt->pts >= stop)
                state.pastStop = true;
            *pastStop = stop >= 0 && pkt->pts >= stop + kStopMargin;
        }
        if (state.pastStop)
            return S_OK;
        // Sound before the start is left out; pictures and subpictures before it are needed for
        // what shows at the start.
        const bool audio = StreamAt(pkt->stream_index)->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        const bool before = runStart_ > 0 && state.beforeStart;
        if (before && audio)
            return S_OK;
        if (runStart_ > 0) {
            if (pkt->pts != AV_NOPTS_VALUE)
                pkt->pts -= runStart_;
            if (pkt->dts != AV_NOPTS_VALUE)
                pkt->dts -= runStart_;
        }
        ComPtr<IMediaSample> sample;
        HRESULT hr = pin->GetDeliveryBuffer(sample.GetAddressOf(), nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        if (HRESULT c = PacketToSample(pkt, sample); FAILED(c))
            return c;
        if (before)
            sample->SetPreroll(TRUE);
        return pin->Deliver(sample);
    }
    return S_OK;
}

void CDemultiplexerFilter::Work() {
    PacketPtr pkt = MakePacket();
    // A run from a sought position: the times that follow count from it, and the segment says
    // where it lies in the file (so renderers report positions in the file).
    if (runStart_ > 0) {
        const REFERENCE_TIME stop = stopAt_.load();
        for (auto& pin : outputs_)
            if (pin->IsConnected())
                pin->DeliverNewSegment(runStart_, stop < 0 ? std::numeric_limits<REFERENCE_TIME>::max() : stop, 1.0);
    }
    for (;;) {
        if (stop_)
            return;
        HRESULT hr = demuxer_.ReadPacket(pkt.get());
        if (hr == S_FALSE)
            break;
        if (FAILED(hr)) {
            if (!stop_)
                NotifyEvent(EC_ERRORABORT, hr, 0);
            return;
        }
        bool pastStop = false;
        hr = DeliverPacket(pkt.get(), &pastStop);
        av_packet_unref(pkt.get());
        if (pastStop)
            break;
        if (stop_ || IsStopped())
            return;
        if (FAILED(hr)) {
            NotifyEvent(EC_ERRORABORT, hr, 0);
            return;
        }
        // S_FALSE from downstream: that branch wants nothing more; the others go on.
    }
    for (auto& pin : outputs_)
        if (pin->IsConnected())
            pin->DeliverEndOfStream();
}

} // namespace codecs
