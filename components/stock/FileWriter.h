// CFileWriter: the File Writer (CLSID_FileWriter). Its input pin ("in") takes any type and writes
// each sample's bytes at the byte offset the sample carries: its media time start when set, else
// its start time for MEDIATYPE_Stream connections (a multiplexer can go back and patch an index
// that way), else after the previous write. The input pin also answers IStream over the open file, for multiplexers that read back
// what they wrote.
//
// Threads: samples arrive on the upstream streaming thread (CBaseRenderer's receive lock);
// SetFileName on the control thread while stopped; the pin's IStream is called by the upstream
// filter on its streaming thread.
// Locks: fileLock_ guards the descriptor and the stream position (a leaf lock).
// Files: created (truncated) at Pause, closed at end of stream and at Stop, so Stop returns with the
// file closed. A failure to create or write (full disk, read-only folder) fails the streaming path:
// EC_ERRORABORT with the HRESULT and no EC_COMPLETE.
#pragma once

#include "mediagraph/BaseRenderer.h"

#include <mutex>
#include <string>

namespace stock {

class CFileWriter : public mg::CBaseRenderer, public IFileSinkFilter {
public:
    CFileWriter();

    MG_DECLARE_IUNKNOWN(mg::CBaseRenderer)
    STDMETHODIMP SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) override;

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT OnEndOfStream() override;
    bool UsesClock() override { return false; }
    HRESULT PinQueryInterface(REFIID riid, void** ppv) override;

    // For the pin's IStream: positioned access to the open file.
    HRESULT WriteAt(LONGLONG offset, const BYTE* data, std::size_t size);
    HRESULT ReadAt(LONGLONG offset, BYTE* data, std::size_t size, std::size_t* read);
    HRESULT FileSize(LONGLONG* size);

protected:
    ~CFileWriter() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    HRESULT CloseFile();

    std::u16string path_;
    mg::CMediaType sinkType_;
    std::mutex fileLock_;
    int fd_ = -1;
    HRESULT openError_ = S_OK;
    LONGLONG next_ = 0; // where a sample without an offset goes
    class CPinStream;
    CPinStream* pinStream_ = nullptr;
};

} // namespace stock
