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
#pragma once

#include "ReaderInterfaces.h"

#include <mutex>

namespace readers {

class CAudioCoreRenderFilter : public mg::CBaseRenderer, public IAudioCoreRenderer {
public:
    CAudioCoreRenderFilter();

    MG_DECLARE_IUNKNOWN(mg::CBaseRenderer)

    STDMETHODIMP SetDevice(IUnknown* device) override;
    STDMETHODIMP SetHost(IUnknown* host, LONGLONG begin, LONGLONG end, long loop) override;
    STDMETHODIMP SetChannelMask(long mask) override;
    STDMETHODIMP GetBitsPerSample(short* bits) override;
    STDMETHODIMP GetAvgBytesPerSec(long* bytes) override;
    STDMETHODIMP GetSamplesPerSec(long* rate) override;
    STDMETHODIMP GetChannels(short* channels) override;

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::recursive_mutex lock_;
    WAVEFORMATEX format_{}; // format tag 1 or 3 once connected
    ComPtr<IUnknown> device_;
    ComPtr<IUnknown> host_;
    LONGLONG begin_ = 0, end_ = 0, position_ = 0;
    long mask_ = -1;
    long loop_ = 0;
};

} // namespace readers
