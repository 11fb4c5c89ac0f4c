// CSilenceSource: a source of silent 16-bit stereo PCM at 48 kHz on its pin "Output", for a file
// whose container needs a sound track when the source has none (the handheld console's MP4).
// The length is the stop position set through the pin's IMediaSeeking (SetPositions); without
// one the pin ends at once.
// Threads: FillBuffer on the pin's streaming thread; SetPositions on the program's thread while
// stopped. Ownership: the filter owns its pin.
#pragma once

#include "core/Guid.h"

#include "mediagraph/MediaGraph.h"

#include <atomic>

namespace stock {

inline constexpr CLSID CLSID_SilenceSource = MakeGuid("{5E2B7C44-0A9D-4F36-8C1B-2D7F4A9E6B10}");

class CSilencePin final : public mg::CSourceStream, public mg::CMediaTimeSeeking {
public:
    explicit CSilencePin(mg::CSource* filter);
    MG_DECLARE_IUNKNOWN(mg::CSourceStream)

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // IMediaSeeking: media time only; the stop position is the length of the silence.
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStartPlay() override;

private:
    std::atomic<LONGLONG> stop_{0};
    LONGLONG frames_ = 0; // sample frames delivered in this run
};

class CSilenceSource final : public mg::CSource {
public:
    CSilenceSource();
};

} // namespace stock
