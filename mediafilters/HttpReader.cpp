// CHTTPReader: loading an address and keeping Stop independent of the server.
#include "HttpReader.h"

#include "core/Text.h"

namespace wexbridge {

CHTTPReader::CHTTPReader() : CHTTPReader(std::make_unique<CHTTPStream>()) {}

CHTTPReader::CHTTPReader(std::unique_ptr<CHTTPStream> stream)
    : mg::CAsyncReader(u"HTTP Reader", CLSID_HTTPReader, stream.get()), stream_(std::move(stream)) {}

CHTTPReader::~CHTTPReader() {
    stream_->Abort();
    io_.Shutdown(); // the worker is done with the stream before the stream goes
}

HRESULT CHTTPReader::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFileSourceFilter)
        return mg::GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return mg::CAsyncReader::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CHTTPReader::Load(LPCOLESTR address, const AM_MEDIA_TYPE* mt) {
    if (!address)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    if (loaded_)
        return E_UNEXPECTED; // one address per reader
    stream_->Resume();
    if (FAILED(stream_->Open(core::Utf16ToUtf8(address))))
        return E_FAIL;
    address_ = address;
    mg::CMediaType type;
    if (mt) {
        type = *mt;
    } else {
        type = mg::CMediaType(MEDIATYPE_Stream, GUID_NULL);
        type.SetTemporalCompression(true);
        type.SetSampleSize(1);
    }
    SetStreamType(type);
    loaded_ = true;
    return S_OK;
}

STDMETHODIMP CHTTPReader::GetCurFile(LPOLESTR* address, AM_MEDIA_TYPE* mt) {
    if (!address)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    *address = mg::CoTaskStrDup(address_);
    if (!*address)
        return E_OUTOFMEMORY;
    if (mt)
        return CopyMediaType(mt, &StreamType());
    return S_OK;
}

STDMETHODIMP CHTTPReader::Stop() {
    stream_->Abort(); // a transfer in progress fails at once instead of holding up the stop
    return mg::CAsyncReader::Stop();
}

STDMETHODIMP CHTTPReader::Pause() {
    std::lock_guard lock(filterLock_);
    if (IsStopped())
        stream_->Resume();
    return mg::CAsyncReader::Pause();
}

} // namespace wexbridge
