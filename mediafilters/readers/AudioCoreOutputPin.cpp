// CAudioCoreOutputPin: output pin "Output" of the audio-engine source; asks the host object for
// blocks of interleaved floats and delivers them as float or integer PCM, once over a range of
// sample frames or in a loop.
//
// Media types: MEDIATYPE_Audio / null subtype, FORMAT_WaveFormatEx; positions 0 float 32-bit,
// 1 PCM 24-bit, 2 PCM 16-bit, 3 PCM 32-bit, at the host's rate and channels (44,100 Hz stereo
// without a host). Accepts tag 1 or 3 with a consistent block alignment.
// Threads: FillBuffer and the thread hooks run on the pin's streaming thread; the IAudioCoreSource
// setters on the program's thread, before or during a run.
// Locks: lock_ guards host, loop, range and position (held while the host fills a block, so a
// setter waits for the block in progress; re-entrant, so a host may call the setters from its
// fill method). The wave format changes only while stopped.
// Ownership: the pin holds one reference on the host. Samples belong to the allocator; a filled
// sample goes downstream through the base class's Deliver.
#include "AudioCoreOutputPin.h"

#include "ReaderInterfaces.h"
#include "SampleConvert.h"
#include "EngineBlock.h"

#include <cstring>

namespace readers {

namespace {
IAudioCoreHostCalls* Calls(IUnknown* host) { return static_cast<IAudioCoreHostCalls*>(host); }

WAVEFORMATEX MakeFormat(WORD tag, WORD bits, DWORD rate, WORD channels) {
    WAVEFORMATEX w{};
    w.wFormatTag = tag;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.wBitsPerSample = bits;
    w.nBlockAlign = WORD(bits / 8 * channels);
    w.nAvgBytesPerSec = w.nBlockAlign * rate;
    w.cbSize = 0;
    return w;
}
} // namespace

CAudioCoreOutputPin::CAudioCoreOutputPin(mg::CSource* filter) : CSourceStream(filter, u"Output") {
    format_ = MakeFormat(WAVE_FORMAT_IEEE_FLOAT, 32, 44100, 2);
}

HRESULT CAudioCoreOutputPin::CheckMediaType(const mg::CMediaType& mt) {
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto w = mt.GetWaveFormat();
    if (!w || (w->wFormatTag != WAVE_FORMAT_PCM && w->wFormatTag != WAVE_FORMAT_IEEE_FLOAT))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A block alignment that does not match channels x sample bytes would make the pin write
    // past the samples it fills.
    if (w->nChannels == 0 || w->nSamplesPerSec == 0 || w->wBitsPerSample == 0 ||
        (w->wFormatTag == WAVE_FORMAT_IEEE_FLOAT && w->wBitsPerSample != 32) ||
        w->nBlockAlign != wexbridge::PcmSampleBytes(w->wBitsPerSample) * w->nChannels)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CAudioCoreOutputPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0 || position > 3)
        return E_INVALIDARG;
    long rate = 44100;
    short channels = 2;
    {
        std::lock_guard lock(lock_);
        if (host_) {
            long r = 0;
            short c = 0;
            Calls(host_.Get())->Format(&r, &c);
            if (r > 0 && c > 0) {
                rate = r;
                channels = c;
            }
        }
    }
    static constexpr WORD kTags[4] = {WAVE_FORMAT_IEEE_FLOAT, WAVE_FORMAT_PCM, WAVE_FORMAT_PCM, WAVE_FORMAT_PCM};
    static constexpr WORD kBits[4] = {32, 24, 16, 32};
    WAVEFORMATEX w = MakeFormat(kTags[position], kBits[position], DWORD(rate), WORD(channels));
    *mt = mg::CMediaType(MEDIATYPE_Audio, GUID_NULL);
    mt->SetTemporalCompression(false);
    mt->SetSampleSize(w.nBlockAlign);
    mt->WriteFormat(w, FORMAT_WaveFormatEx);
    return S_OK;
}

HRESULT CAudioCoreOutputPin::SetMediaType(const mg::CMediaType& mt) {
    HRESULT hr = CSourceStream::SetMediaType(mt);
    if (FAILED(hr))
        return hr;
    if (auto w = mt.GetWaveFormat())
        format_ = *w;
    return S_OK;
}

HRESULT CAudioCoreOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*) {
    long size = long(format_.nAvgBytesPerSec / 20);
    if (size < format_.nBlockAlign)
        size = format_.nBlockAlign;
    ALLOCATOR_PROPERTIES want{4, size, 1, 0}, got{};
    HRESULT hr = allocator->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    return got.cBuffers >= 1 && got.cbBuffer >= format_.nBlockAlign ? S_OK : E_FAIL;
}

void CAudioCoreOutputPin::SetHost(IUnknown* host) {
    std::lock_guard lock(lock_);
    host_ = host;
}

void CAudioCoreOutputPin::SetLoop(short loop) {
    std::lock_guard lock(lock_);
    loop_ = loop;
}

void CAudioCoreOutputPin::SetRange(LONGLONG begin, LONGLONG end) {
    std::lock_guard lock(lock_);
    begin_ = begin;
    end_ = end;
}

LONGLONG CAudioCoreOutputPin::GetPosition() {
    std::lock_guard lock(lock_);
    return position_;
}

void CAudioCoreOutputPin::SetPosition(LONGLONG p) {
    std::lock_guard lock(lock_);
    LONGLONG length = end_ - begin_;
    // The remainder keeps the sign of p - begin: a position before the range stays before it.
    position_ = length > 0 ? begin_ + (p - begin_) % length : begin_;
}

HRESULT CAudioCoreOutputPin::OnThreadStartPlay() {
    std::lock_guard lock(lock_);
    if (position_ == -1)
        position_ = begin_;
    streamTime_ = 0;
    if (host_)
        Calls(host_.Get())->Start();
    return S_OK;
}

HRESULT CAudioCoreOutputPin::OnThreadDestroy() {
    std::lock_guard lock(lock_);
    if (host_)
        Calls(host_.Get())->Stop();
    return S_OK;
}

HRESULT CAudioCoreOutputPin::FillBuffer(IMediaSample* sample) {
    std::lock_guard lock(lock_);
    if (position_ >= end_)
        return S_FALSE;
    const int channels = format_.nChannels;
    const int blockAlign = format_.nBlockAlign;
    LONGLONG frames = sample->GetSize() / blockAlign;
    if (position_ + frames > end_)
        frames = end_ - position_;
    EngineBlock block(std::size_t(frames * channels));
    if (!block.Array())
        return E_OUTOFMEMORY;
    if (host_)
        Calls(host_.Get())->Fill(position_, block.Array());
    BYTE* out = nullptr;
    sample->GetPointer(&out);
    const float* floats = block.Data();
    if (format_.wFormatTag == WAVE_FORMAT_IEEE_FLOAT)
        std::memcpy(out, floats, size_t(blockAlign * frames));
    else
        wexbridge::FloatToPcm(floats, out, std::size_t(channels * frames), format_.wBitsPerSample);

    REFERENCE_TIME start = streamTime_, stop = start + frames * 10000000 / LONGLONG(format_.nSamplesPerSec);
    sample->SetTime(&start, &stop);
    streamTime_ = stop;
    LONGLONG m0 = 0, m1 = 0x7FFFFFFF;
    sample->SetMediaTime(&m0, &m1);
    position_ += frames;
    sample->SetActualDataLength(long(blockAlign * frames));
    if (position_ >= end_ && loop_)
        position_ = begin_;
    return S_OK;
}

} // namespace readers
