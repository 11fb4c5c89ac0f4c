// CTimeGrabber ("Time Grabber"): passes every sample on unchanged and remembers its time stamps,
// so a transfer can report how far the stream has got.
//
// Class identifier: CLSID_TimeGrabber {1C5DD401-43A5-4238-82E1-8DDF21E88631}.
// Pins: "Input" (identifier "In"), input, any type; "Output" (identifier "Out"), output, the
// input's type.
// Threads: Transform on the upstream streaming thread; GetTime on any thread (the application's
// timer). The times are atomics written by the streaming thread; no lock is needed.
// Samples: passed on in place (or copied by the base when the allocators differ); the grabber
// keeps none.
#pragma once

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include <atomic>

namespace wexbridge {

class CTimeGrabber : public mg::CTransInPlaceFilter, public ITimeGrabber {
public:
    CTimeGrabber();

    MG_DECLARE_IUNKNOWN(mg::CTransInPlaceFilter)

    // ITimeGrabber
    STDMETHODIMP GetTime(REFERENCE_TIME* time) override;

    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT Transform(IMediaSample* sample) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::atomic<REFERENCE_TIME> start_{0};
    std::atomic<REFERENCE_TIME> stop_{0};
};

} // namespace wexbridge
