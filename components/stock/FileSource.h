// CFileSource: the async File Source (CLSID_AsyncReader): IFileSourceFilter::Load opens a local
// file; the "Output" pin gives MEDIATYPE_Stream with the subtype the content was probed as (or the
// type Load was given), read through IAsyncReader.
// Threads/locks as CAsyncReader; Load runs on the control thread while the filter is stopped.
#pragma once

#include "FileStream.h"
#include "mediagraph/AsyncReader.h"

#include <string>

namespace stock {

class CFileSource : public mg::CAsyncReader, public IFileSourceFilter {
public:
    CFileSource();

    MG_DECLARE_IUNKNOWN(mg::CAsyncReader)
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) override;
    bool HasStream() override { return file_.IsOpen(); }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CFileStream file_;
    std::u16string path_;
};

// The stream subtype for the first bytes of a file (FFmpeg's probe); GUID_NULL when unknown.
GUID ProbeStreamSubtype(const BYTE* data, std::size_t size, const std::string& fileName);

} // namespace stock
