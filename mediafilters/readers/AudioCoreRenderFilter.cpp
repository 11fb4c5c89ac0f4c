// CAudioCoreRenderFilter ("AudioCore Render Filter"): a renderer that turns every sample into a
// block of floats, lets the audio engine's host fill the channels the stream does not supply, and
// hands the block to the engine's device object.
//
// Class identifier: {8DB00796-34FC-44E9-AA94-FDB9E64DC414}.
// Pins: "Input" (identifier "In"), input, MEDIATYPE_Audio with FORMAT_WaveFormatEx: PCM (tag 1),
// IEEE float (tag 3) or extensible (0xFFFE) with a PCM or float subformat.
// Threads: DoRenderSample and the streaming hooks on the upstream streaming thread;
// IAudioCoreRenderer on the program's thread, before or while the graph runs.
// Locks: lock_ guards device, host, range, position, mask and loop (held while a block is made, so
// a setter waits for the block in progress; re-entrant, so the host or device may call the setters
// back); the base renderer's receive lock orders samples.
// Ownership: the filter holds one reference on the device and one on the host. Samples belong to
// the upstream allocator and are only read here; the float blocks are made and destroyed here.
#include "AudioCoreRenderFilter.h"

#include "EngineBlock.h"
#include "SampleConvert.h"

#include <algorithm>
#include <cstring>

namespace readers {

namespace {
IAudioCoreHostCalls* Host(IUnknown* p) { return static_cast<IAudioCoreHostCalls*>(p); }
IAudioCoreDeviceCalls* Device(IUnknown* p) { return static_cast<IAudioCoreDeviceCalls*>(p); }

// The format as the filter uses it (tag 1 or 3); nullopt when refused.
std::optional<WAVEFORMATEX> UsableFormat(const mg::CMediaType& mt) {
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx)
        return std::nullopt;
    auto w = mt.GetWaveFormat();
    if (!w)
        return std::nullopt;
    if (w->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        auto x = mt.ReadFormat<WAVEFORMATEXTENSIBLE>();
        if (!x)
            return std::nullopt;
        if (x->SubFormat == KSDATAFORMAT_SUBTYPE_PCM)
            w->wFormatTag = WAVE_FORMAT_PCM;
        else if (x->SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)
            w->wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
        else
            return std::nullopt;
    } else if (w->wFormatTag != WAVE_FORMAT_PCM && w->wFormatTag != WAVE_FORMAT_IEEE_FLOAT) {
        return std::nullopt;
    }
    // The conversion reads channels x sample bytes per frame: a smaller block alignment would
    // read past the sample's data.
    if (w->nChannels == 0 || w->wBitsPerSample == 0 || w->nSamplesPerSec == 0 ||
        (w->wFormatTag == WAVE_FORMAT_IEEE_FLOAT && w->wBitsPerSample != 32) ||
        w->nBlockAlign != wexbridge::PcmSampleBytes(w->wBitsPerSample) * w->nChannels)
        return std::nullopt;
    return w;
}
} // namespace

CAudioCoreRenderFilter::CAudioCoreRenderFilter() : CBaseRenderer(u"AudioCore Render Filter", CLSID_AudioCoreRenderFilter) {}

HRESULT CAudioCoreRenderFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAudioCoreRenderer)
        return mg::GetInterface(static_cast<IAudioCoreRenderer*>(this), ppv);
    return CBaseRenderer::QueryInterfaceExtra(riid, ppv);
}

HRESULT CAudioCoreRenderFilter::CheckMediaType(const mg::CMediaType& mt) {
    return UsableFormat(mt) ? S_OK : E_INVALIDARG;
}

HRESULT CAudioCoreRenderFilter::SetMediaType(const mg::CMediaType& mt) {
    auto w = UsableFormat(mt);
    if (!w)
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    format_ = *w;
    if (device_)
        Device(device_.Get())->Format(long(format_.nSamplesPerSec), short(format_.nChannels));
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::SetDevice(IUnknown* device) {
    std::lock_guard lock(lock_);
    device_ = device;
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::SetHost(IUnknown* host, LONGLONG begin, LONGLONG end, long loop) {
    std::lock_guard lock(lock_);
    host_ = host;
    begin_ = begin;
    end_ = end;
    position_ = begin;
    mask_ = -1;
    loop_ = loop;
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::SetChannelMask(long mask) {
    std::lock_guard lock(lock_);
    mask_ = mask;
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::GetBitsPerSample(short* bits) {
    if (!bits)
        return E_POINTER;
    std::lock_guard lock(lock_);
    *bits = short(format_.wBitsPerSample);
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::GetAvgBytesPerSec(long* bytes) {
    if (!bytes)
        return E_POINTER;
    std::lock_guard lock(lock_);
    *bytes = long(format_.nAvgBytesPerSec);
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::GetSamplesPerSec(long* rate) {
    if (!rate)
        return E_POINTER;
    std::lock_guard lock(lock_);
    *rate = long(format_.nSamplesPerSec);
    return S_OK;
}

STDMETHODIMP CAudioCoreRenderFilter::GetChannels(short* channels) {
    if (!channels)
        return E_POINTER;
    std::lock_guard lock(lock_);
    *channels = short(format_.nChannels);
    return S_OK;
}

HRESULT CAudioCoreRenderFilter::OnStartStreaming() {
    std::lock_guard lock(lock_);
    if (device_)
        Device(device_.Get())->Start();
    if (host_)
        Host(host_.Get())->Start();
    return S_OK;
}

HRESULT CAudioCoreRenderFilter::OnStopStreaming() {
    std::lock_guard lock(lock_);
    if (device_)
        Device(device_.Get())->Stop();
    if (host_)
        Host(host_.Get())->Stop();
    position_ = begin_;
    return S_OK;
}

HRESULT CAudioCoreRenderFilter::DoRenderSample(IMediaSample* sample) {
    std::lock_guard lock(lock_);
    const int channels = format_.nChannels;
    const int blockAlign = format_.nBlockAlign;
    if (channels == 0 || blockAlign == 0)
        return S_OK;
    const long length = sample->GetActualDataLength();
    const long frames = length / blockAlign;
    const bool rangeEmpty = end_ <= begin_;
    if ((mask_ != 0 || rangeEmpty) && length <= 0)
        return S_OK; // a sample without data
    EngineBlock block(std::size_t(frames) * std::size_t(channels));
    if (!block.Array())
        return E_OUTOFMEMORY;
    if (mask_ != 0 || rangeEmpty) {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        if (format_.wFormatTag == WAVE_FORMAT_IEEE_FLOAT)
            std::memcpy(block.Data(), data, std::size_t(frames) * std::size_t(blockAlign));
        else
            wexbridge::PcmToFloat(data, block.Data(), std::size_t(frames * channels), format_.wBitsPerSample);
    }
    // (mask 0 with a range: the stream's data is not needed, the block stays silent.)

    if (host_) {
        bool allFromStream = true;
        for (int ch = 0; ch < channels; ++ch)
            if (ch >= 32 || !(static_cast<unsigned long>(mask_) & (1ul << ch)))
                allFromStream = false;
        if (!allFromStream) {
            LONGLONG count = std::min<LONGLONG>(frames, std::max<LONGLONG>(0, end_ - position_));
            EngineBlock hostBlock(std::size_t(count) * std::size_t(channels));
            if (!hostBlock.Array())
                return E_OUTOFMEMORY;
            Host(host_.Get())->Fill(position_, hostBlock.Array());
            for (int ch = 0; ch < channels; ++ch) {
                if (ch < 32 && (static_cast<unsigned long>(mask_) & (1ul << ch)))
                    continue;
                for (long j = 0; j < frames; ++j)
                    block.Data()[std::size_t(j) * channels + ch] =
                        j < count ? hostBlock.Data()[std::size_t(j) * channels + ch] : 0.0f;
            }
        }
        if (loop_ && !rangeEmpty)
            position_ = begin_ + (position_ + frames - begin_) % (end_ - begin_);
        else
            position_ += frames;
    }
    if (device_)
        Device(device_.Get())->Block(block.Array());
    return S_OK;
}

} // namespace readers
