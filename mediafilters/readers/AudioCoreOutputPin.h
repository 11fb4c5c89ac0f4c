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
#pragma once

#include "mediagraph/MediaGraph.h"

#include <mutex>

namespace readers {

class CAudioCoreOutputPin : public mg::CSourceStream {
public:
    explicit CAudioCoreOutputPin(mg::CSource* filter);

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    void SetHost(IUnknown* host);
    void SetLoop(short loop);
    void SetRange(LONGLONG begin, LONGLONG end);
    LONGLONG GetPosition();
    void SetPosition(LONGLONG position);

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStartPlay() override;
    HRESULT OnThreadDestroy() override;

private:
    std::recursive_mutex lock_;
    ComPtr<IUnknown> host_;
    short loop_ = 0;
    LONGLONG begin_ = 0, end_ = 0;
    LONGLONG position_ = -1;
    REFERENCE_TIME streamTime_ = 0;
    WAVEFORMATEX format_{};
};

} // namespace readers
