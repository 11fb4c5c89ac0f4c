// The multiplexer filters.
#include "MultiplexerFilter.h"

#include "ComponentSettings.h"
#include "EngineError.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace codecs {

// ---- input pins -----------------------------------------------------------------------------

CMuxInputPin::CMuxInputPin(CMultiplexerFilter* filter, const char16_t* name, int index)
    : mg::CBaseInputPin(filter, name, name), mux_(filter), index_(index) {}

namespace {
CodecParametersPtr PcmParameters(const mg::CMediaType& mt) {
    auto wfx = mt.GetWaveFormat();
    CodecParametersPtr p(avcodec_parameters_alloc());
    if (!p || !wfx)
        return nullptr;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_CODEC_ID_PCM_S16LE;
    p->sample_rate = int(wfx->nSamplesPerSec);
    av_channel_layout_default(&p->ch_layout, wfx->nChannels);
    p->bits_per_coded_sample = 16;
    p->block_align = 2 * wfx->nChannels;
    p->bit_rate = std::int64_t(p->sample_rate) * p->block_align * 8;
    return p;
}
} // namespace

HRESULT CMuxInputPin::CheckMediaType(const mg::CMediaType& mt) {
    if (IsPcm(mt))
        return S_OK;
    CodecParametersPtr p = ParametersFromType(mt);
    return p && (mt.majortype == MEDIATYPE_Video || mt.majortype == MEDIATYPE_Audio)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMuxInputPin::SetMediaType(const mg::CMediaType& mt) {
    HRESULT hr = mg::CBaseInputPin::SetMediaType(mt);
    if (FAILED(hr))
        return hr;
    params_ = IsPcm(mt) ? PcmParameters(mt) : ParametersFromType(mt, &frameRate_);
    return params_ ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMuxInputPin::Active() {
    ended_ = false;
    return mg::CBaseInputPin::Active();
}

STDMETHODIMP CMuxInputPin::Receive(IMediaSample* sample) {
    HRESULT hr = mg::CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    hr = mux_->Write(index_, sample);
    if (FAILED(hr))
        SetRuntimeError(hr);
    return hr;
}

STDMETHODIMP CMuxInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return mux_->EndOfInput(index_);
}

// ---- output pin -----------------------------------------------------------------------------

CMuxOutputPin::CMuxOutputPin(CMultiplexerFilter* filter, const char16_t* name, const GUID& subtype,
                             mg::CBasePin* firstInput)
    : mg::CBaseOutputPin(filter, name, name), subtype_(subtype),
      seeking_(std::make_unique<mg::CPosPassThru>(static_cast<IPin*>(this), firstInput)) {}

HRESULT CMuxOutputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return mg::GetInterface(seeking_.get(), ppv);
    return mg::CBaseOutputPin::QueryInterfaceExtra(riid, ppv);
}

HRESULT CMuxOutputPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = mg::CMediaType(MEDIATYPE_Stream, subtype_);
    mt->SetFormatType(FORMAT_None);
    return S_OK;
}

HRESULT CMuxOutputPin::CheckMediaType(const mg::CMediaType& mt) {
    return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMuxOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    ALLOCATOR_PROPERTIES want{};
    want.cBuffers = std::max(4L, request ? long(request->cBuffers) : 0L);
    want.cbBuffer = std::max(256L * 1024, request ? long(request->cbBuffer) : 0L);
    want.cbAlign = 1;
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&want, &actual);
    return FAILED(hr) ? hr : actual.cbBuffer <= 0 ? E_FAIL : S_OK;
}

// ---- filter ---------------------------------------------------------------------------------

namespace {
struct KindInfo {
    const char16_t* name;
    const CLSID* clsid;
    const char16_t* in0;
    const char16_t* in1;
    const char16_t* out;
    GUID subtype;
};
KindInfo Info(CMultiplexerFilter::Kind k) {
    switch (k) {
    case CMultiplexerFilter::Kind::ProgramStream:
        return {u"MPEG-2 Multiplexer",     &CLSID_Mpeg2Multiplexer, u"Input0", u"Input1", u"Out",
                MEDIASUBTYPE_MPEG2_PROGRAM};
    case CMultiplexerFilter::Kind::Mp4:
        return {u"MP4 Multiplexer", &CLSID_Mp4Multiplexer, u"Input 0", u"Input 1",
                u"Output",          MEDIASUBTYPE_MP4};
    case CMultiplexerFilter::Kind::Avi:
        return {u"AVI Mux", &CLSID_AviMultiplexer, u"Input 01", u"Input 02", u"AVI Out", MEDIASUBTYPE_Avi};
    }
    return {u"Multiplexer", &CLSID_Mp4Multiplexer, u"Input 0", u"Input 1", u"Output", MEDIASUBTYPE_MP4};
}
} // namespace

CMultiplexerFilter::CMultiplexerFilter(Kind kind)
    : WithModuleConfig({param::kProgramStreamMux, param::kMp4MuxFirst, param::kMp4MuxSecond}, Info(kind).name,
                       *Info(kind).clsid),
      kind_(kind) {
    KindInfo i = Info(kind);
    inputs_.push_back(std::make_unique<CMuxInputPin>(this, i.in0, 0));
    inputs_.push_back(std::make_unique<CMuxInputPin>(this, i.in1, 1));
    output_ = std::make_unique<CMuxOutputPin>(this, i.out, i.subtype, inputs_[0].get());
}

mg::CBasePin* CMultiplexerFilter::GetPin(int n) {
    if (n >= 0 && std::size_t(n) < inputs_.size())
        return inputs_[std::size_t(n)].get();
    if (std::size_t(n) == inputs_.size())
        return output_.get();
    return nullptr;
}

std::string CMultiplexerFilter::FormatName() {
    switch (kind_) {
    case Kind::ProgramStream:
        return ProgramStreamMuxFormat(Parameters());
    case Kind::Mp4:
        return Mp4MuxFormat(Parameters());
    case Kind::Avi:
        return "avi";
    }
    return "mp4";
}

void CMultiplexerFilter::OnActive() {
    std::lock_guard lock(muxLock_);
    muxer_.reset();
    error_ = S_OK;
    finished_ = false;
    packet_ = MakePacket();
}

void CMultiplexerFilter::OnInactive() {
    std::lock_guard lock(muxLock_);
    muxer_.reset(); // a stop in mid-stream leaves the file as far as it got
}

HRESULT CMultiplexerFilter::Fail(HRESULT hr) {
    if (SUCCEEDED(error_)) {
        error_ = hr;
        if (!IsStopped())
            NotifyEvent(EC_ERRORABORT, hr, 0);
    }
    return hr;
}

HRESULT CMultiplexerFilter::WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t size) {
    if (!output_->IsConnected())
        return E_FAIL;
    while (size > 0) {
        ComPtr<IMediaSample> sample;
        HRESULT hr = output_->GetDeliveryBuffer(sample.GetAddressOf(), nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        BYTE* buf = nullptr;
        sample->GetPointer(&buf);
        std::size_t n = std::min<std::size_t>(size, std::size_t(sample->GetSize()));
        std::memcpy(buf, data, n);
        sample->SetActualDataLength(long(n));
        REFERENCE_TIME start = position, stop = position + std::int64_t(n);
        sample->SetTime(&start, &stop);
        sample->SetMediaTime(&start, &stop);
        hr = output_->Deliver(sample);
        if (hr != S_OK)
            return FAILED(hr) ? hr : E_FAIL;
        position += std::int64_t(n);
        data += n;
        size -= n;
    }
    return S_OK;
}

HRESULT CMultiplexerFilter::StartLocked() {
    if (muxer_)
        return S_OK;
    auto m = std::make_unique<Muxer>();
    if (HRESULT hr = m->Open(FormatName(), this); FAILED(hr))
        return hr;
    streamOf_.assign(inputs_.size(), -1);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (!inputs_[i]->IsConnected() || !inputs_[i]->Parameters())
            continue;
        int s = m->AddStream(inputs_[i]->Parameters(), inputs_[i]->FrameRate());
        if (s < 0)
            return HRESULT(s);
        streamOf_[i] = s;
    }
    if (HRESULT hr = m->Start(); FAILED(hr))
        return hr;
    muxer_ = std::move(m);
    return S_OK;
}

HRESULT CMultiplexerFilter::Write(int input, IMediaSample* sample) {
    std::lock_guard lock(muxLock_);
    if (FAILED(error_))
        return error_;
    if (finished_ || IsStopped())
        return VFW_E_WRONG_STATE;
    if (HRESULT hr = StartLocked(); FAILED(hr))
        return Fail(hr);
    HRESULT hr = SampleToPacket(sample, packet_.get());
    if (SUCCEEDED(hr)) {
        if (packet_->dts == AV_NOPTS_VALUE)
            packet_->dts = packet_->pts;
        hr = muxer_->Write(streamOf_[std::size_t(input)], packet_.get());
    }
    av_packet_unref(packet_.get());
    return FAILED(hr) ? Fail(hr) : S_OK;
}

HRESULT CMultiplexerFilter::FinishLocked() {
    if (HRESULT hr = StartLocked(); FAILED(hr))
        return hr;
    if (HRESULT hr = muxer_->Finish(); FAILED(hr))
        return hr;
    finished_ = true;
    return output_->DeliverEndOfStream();
}

HRESULT CMultiplexerFilter::EndOfInput(int input) {
    std::lock_guard lock(muxLock_);
    inputs_[std::size_t(input)]->SetEnded(true);
    if (FAILED(error_) || finished_)
        return error_;
    for (auto& in : inputs_)
        if (in->IsConnected() && !in->Ended())
            return S_OK;
    HRESULT hr = FinishLocked();
    return FAILED(hr) ? Fail(hr) : S_OK;
}

REFERENCE_TIME CMultiplexerFilter::LastTime() {
    std::lock_guard lock(muxLock_);
    return muxer_ ? muxer_->LastTime() : 0;
}

} // namespace codecs
