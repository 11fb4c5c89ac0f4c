// CAC3Decoder: framing of the AC-3 stream and delivery of one PCM sample per frame.
#include "Ac3Decoder.h"

#include <algorithm>
#include <cstring>

namespace wexbridge {

namespace {

std::optional<WAVEFORMATEX> Ac3Format(const mg::CMediaType& mt) {
    if (mt.majortype != MEDIATYPE_Audio || mt.subtype != MEDIASUBTYPE_DOLBY_AC3)
        return std::nullopt;
    auto wf = mt.GetWaveFormat();
    if (!wf || wf->nSamplesPerSec == 0 || wf->nSamplesPerSec > 192000)
        return std::nullopt;
    return wf;
}

} // namespace

CAC3Decoder::CAC3Decoder()
    : mg::CTransformFilter(u"AC3 Decoder", CLSID_AC3Decoder), decoder_(AC3_CreateDecoder()) {}

CAC3Decoder::~CAC3Decoder() = default;

HRESULT CAC3Decoder::CheckInputType(const mg::CMediaType& in) {
    return Ac3Format(in) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAC3Decoder::CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) {
    if (!Ac3Format(in) || out.majortype != MEDIATYPE_Audio || out.formattype != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto wf = out.GetWaveFormat();
    if (!wf || wf->wFormatTag != WAVE_FORMAT_PCM || wf->nChannels != 2 || wf->wBitsPerSample != 16)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CAC3Decoder::GetMediaType(int position, mg::CMediaType* out) {
    if (!Input()->IsConnected())
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    auto in = Ac3Format(Input()->CurrentMediaType());
    if (!in)
        return E_INVALIDARG;
    *out = mg::MakePcmAudioType(in->nSamplesPerSec, 2, 16);
    return S_OK;
}

HRESULT CAC3Decoder::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (!Input()->IsConnected())
        return E_UNEXPECTED;
    ALLOCATOR_PROPERTIES want{std::max(8L, request->cBuffers),
                              std::max(long(AC3_OUTPUT_BYTES), request->cbBuffer),
                              std::max(1L, request->cbAlign), 0};
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&want, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < AC3_OUTPUT_BYTES ? E_FAIL : S_OK;
}

void CAC3Decoder::ResetFramer() {
    inFrame_ = false;
    gathered_ = 0;
    frameBytes_ = 0;
    frameTimeKnown_ = false;
}

HRESULT CAC3Decoder::StartStreaming() {
    ResetFramer();
    if (decoder_)
        AC3_ResetDecoder(decoder_.get());
    auto in = Ac3Format(Input()->CurrentMediaType());
    rate_ = in ? int(in->nSamplesPerSec) : 48000;
    nextTime_ = 0;
    return decoder_ ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAC3Decoder::DeliverFrame() {
    int frameRate = 0, bytes = 0;
    AC3_GetAudioInfo(&bytes, &frameRate, frame_.data());
    if (frameRate == 0)
        frameRate = rate_;
    ComPtr<IMediaSample> out;
    HRESULT hr = Output()->GetDeliveryBuffer(&out, nullptr, nullptr, 0);
    if (FAILED(hr))
        return IsStopped() ? VFW_E_WRONG_STATE : hr;
    BYTE* data = nullptr;
    out->GetPointer(&data);
    if (out->GetSize() < AC3_OUTPUT_BYTES)
        return VFW_E_BUFFER_OVERFLOW;
    int outBytes = 0;
    if (!AC3_DecodeFrame(decoder_.get(), reinterpret_cast<short*>(data), &outBytes, frame_.data(),
                         frameBytes_))
        std::memset(data, 0, AC3_OUTPUT_BYTES); // a damaged frame becomes silence of its length
    out->SetActualDataLength(AC3_OUTPUT_BYTES);
    REFERENCE_TIME start = frameTimeKnown_ ? frameTime_ : nextTime_;
    REFERENCE_TIME stop = start + REFERENCE_TIME(kSamplesPerFrame) * UNITS / frameRate;
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    nextTime_ = stop;
    return Output()->Deliver(out);
}

HRESULT CAC3Decoder::Receive(IMediaSample* in) {
    if (in->IsDiscontinuity() == S_OK) { // a new start: forget the frame in progress, decode the rest
        ResetFramer();
        AC3_ResetDecoder(decoder_.get());
    }
    BYTE* data = nullptr;
    in->GetPointer(&data);
    long length = in->GetActualDataLength();
    if (!data || length <= 0)
        return S_OK;
    REFERENCE_TIME sampleStart = 0, sampleStop = 0;
    HRESULT th = in->GetTime(&sampleStart, &sampleStop);
    bool stamped = th == S_OK || th == VFW_S_NO_STOP_TIME;
    bool stampUsed = false;        // the sample's time went to a frame that starts in it
    bool frameStartedHere = false; // the frame in progress started in this sample

    long pos = 0;
    while (pos < length) {
        if (!inFrame_) {
            // Look for the next sync word; a partial one at the end is kept for the next sample.
            while (pos < length && data[pos] != 0x0B)
                ++pos;
            if (pos >= length)
                break;
            inFrame_ = true;
            gathered_ = 0;
            frameBytes_ = 0;
            frameTimeKnown_ = stamped && !stampUsed;
            frameTime_ = sampleStart;
            frameStartedHere = true;
        }
        if (frameBytes_ == 0) {
            // Complete the five header bytes, then read the length from them.
            while (gathered_ < 5 && pos < length)
                frame_[std::size_t(gathered_++)] = data[pos++];
            if (gathered_ < 5)
                break;
            int bytes = 0, rate = 0;
            if (frame_[1] != 0x77 || !AC3_GetAudioInfo(&bytes, &rate, frame_.data())) {
                // Not a frame: search again from the byte after the supposed sync word.
                ResetFramer();
                pos -= 4;
                if (pos < 0) {
                    pos = 0; // the header began in an earlier sample; its bytes are gone
                }
                continue;
            }
            frameBytes_ = bytes;
            if (frameStartedHere)
                stampUsed = stampUsed || frameTimeKnown_;
        }
        long take = std::min(long(frameBytes_ - gathered_), length - pos);
        std::memcpy(&frame_[std::size_t(gathered_)], data + pos, std::size_t(take));
        gathered_ += int(take);
        pos += take;
        if (gathered_ == frameBytes_) {
            HRESULT hr = DeliverFrame();
            ResetFramer();
            if (FAILED(hr))
                return hr == VFW_E_WRONG_STATE ? hr : StreamingError(hr);
            if (hr == S_FALSE)
                return S_FALSE;
        }
    }
    return S_OK;
}

HRESULT CAC3Decoder::EndOfStream() {
    // Every complete frame has been delivered as it completed; a partial last frame is dropped.
    ResetFramer();
    return mg::CTransformFilter::EndOfStream();
}

} // namespace wexbridge
