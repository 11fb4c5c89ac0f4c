// CFileRenderFilter ("File Render Filter"): writes the bytes of every sample it receives into a
// file, for example the output of a multiplexer.
//
// Class identifier: CLSID_FileRenderFilter {D54CE642-6ABA-4C17-AA17-D712E9AE8036}.
// Pins: "Input" (identifier "In"), input, the major type and subtype set through
// IFileRenderer::SetMediaType (GUID_NULL for either: any).
// Threads: SetMediaType/SetFileName on the application's thread while stopped (typesLock_ guards
// the two types); start and stop of streaming on the control thread and DoRenderSample on the
// upstream streaming thread, serialised by the renderer base's receive lock (which guards file_).
// Writing: a sample with media times (a byte offset, as multiplexers that go back to patch
// headers send them) is written at that offset; any other sample is appended.
// Samples: never kept; the caller owns them whether the write succeeds or fails.
// Failures: a file that cannot be created fails the start; a failed write fails the sample, and
// the renderer base posts EC_ERRORABORT. Without a file name the filter discards what it gets.
#pragma once

#include "FileSinkRenderer.h"
#include "OutputFile.h"

namespace wexbridge {

class CFileRenderFilter : public CFileSinkRenderer, public IFileRenderer {
public:
    CFileRenderFilter();

    MG_DECLARE_IUNKNOWN(CFileSinkRenderer)

    // IFileRenderer
    STDMETHODIMP SetMediaType(GUID majorType, GUID subType) override;

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::mutex typesLock_;
    GUID major_ = GUID_NULL;
    GUID sub_ = GUID_NULL;
    OutputFile file_;
};

} // namespace wexbridge
