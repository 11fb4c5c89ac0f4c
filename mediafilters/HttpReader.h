// CHTTPReader ("HTTP Reader"): an asynchronous source filter that offers a file on a web server
// as a byte stream, read on demand with range requests (CHTTPStream).
//
// Class identifier: CLSID_HTTPReader {8BCD3EB9-9C3D-4CF8-BBDA-D19AF1C1B45B}.
// Pins: "Output" (identifier "Output"), output, pull model (IAsyncReader), the type given to Load
// or MEDIATYPE_Stream with a null subtype; the pin exists once an address is loaded.
// Threads: Load/GetCurFile on the application's thread while stopped; reads on the reader's
// worker thread and the downstream filter's threads; Stop on the control thread, which aborts a
// transfer in progress so it never waits for a stalled server.
// Locks: the filter lock guards the address and the type; the stream's reads are serialised by
// the reader.
// Samples: the downstream filter's; the reader fills them and hands them back.
#pragma once

#include "HttpStream.h"

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include <memory>
#include <string>

namespace wexbridge {

class CHTTPReader : public mg::CAsyncReader, public IFileSourceFilter {
public:
    CHTTPReader();

    MG_DECLARE_IUNKNOWN(mg::CAsyncReader)

    // IFileSourceFilter
    STDMETHODIMP Load(LPCOLESTR address, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* address, AM_MEDIA_TYPE* mt) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    bool HasStream() override { return loaded_; }

    CHTTPStream& Stream() { return *stream_; }

protected:
    ~CHTTPReader() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    explicit CHTTPReader(std::unique_ptr<CHTTPStream> stream);
    std::unique_ptr<CHTTPStream> stream_;
    std::u16string address_;
    bool loaded_ = false;
};

} // namespace wexbridge
