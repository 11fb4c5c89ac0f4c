// File Source (Async) and File Writer stand-ins: a pull-model reader over a local file and a
// renderer that writes each sample at the byte position its start time carries.
#include "StockFilterStandIns.h"

#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/AsyncReader.h"
#include "mediagraph/AsyncStream.h"
#include "mediagraph/BaseRenderer.h"
#include "mediagraph/Errors.h"
#include "mediagraph/FilterFactory.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/Uuids.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace {

class FileStream final : public mg::CAsyncStream {
public:
    ~FileStream() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HRESULT Open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return fd_ < 0 ? HRESULT_FROM_WIN32(2) : S_OK;
    }
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) override {
        LONG got = 0;
        while (got < length) {
            const ssize_t n = ::pread(fd_, buffer + got, std::size_t(length - got), off_t(position + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return E_FAIL;
            if (n == 0)
                break;
            got += LONG(n);
        }
        if (read)
            *read = got;
        return got == length ? S_OK : S_FALSE;
    }
    HRESULT Size(LONGLONG* total, LONGLONG* available) override {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0)
            return E_FAIL;
        if (total)
            *total = st.st_size;
        if (available)
            *available = st.st_size;
        return S_OK;
    }

private:
    int fd_ = -1;
};

struct StreamHolder {
    FileStream stream;
};

class CFileSourceStandIn final : private StreamHolder, public mg::CAsyncReader, public IFileSourceFilter {
public:
    CFileSourceStandIn() : mg::CAsyncReader(u"File Source", CLSID_AsyncReader, &stream) {}
    MG_DECLARE_IUNKNOWN(mg::CAsyncReader)
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSourceFilter)
            return mg::GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
        return mg::CAsyncReader::QueryInterfaceExtra(riid, ppv);
    }
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE*) override {
        if (!fileName)
            return E_POINTER;
        path_ = fileName;
        HRESULT hr = stream.Open(core::Utf16ToUtf8(path_));
        if (SUCCEEDED(hr))
            SetStreamType(mg::CMediaType(MEDIATYPE_Stream, GUID_NULL));
        return hr;
    }
    STDMETHODIMP GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

private:
    std::u16string path_;
};

class CFileWriterStandIn final : public mg::CBaseRenderer, public IFileSinkFilter {
public:
    CFileWriterStandIn() : mg::CBaseRenderer(u"File Writer", CLSID_FileWriter, u"in", u"in") {}
    ~CFileWriterStandIn() override { CloseFile(); }
    MG_DECLARE_IUNKNOWN(mg::CBaseRenderer)
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSinkFilter)
            return mg::GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
        return mg::CBaseRenderer::QueryInterfaceExtra(riid, ppv);
    }
    STDMETHODIMP SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE*) override {
        if (!fileName)
            return E_POINTER;
        path_ = core::Utf16ToUtf8(fileName);
        return S_OK;
    }
    STDMETHODIMP GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

    HRESULT CheckMediaType(const mg::CMediaType& mt) override {
        return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    bool UsesClock() override { return false; }
    HRESULT OnStartStreaming() override {
        if (path_.empty())
            return E_FAIL;
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd_ < 0 ? E_FAIL : S_OK;
    }
    HRESULT OnStopStreaming() override { return CloseFile(); }
    HRESULT DoRenderSample(IMediaSample* sample) override {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        if (fd_ < 0 || FAILED(sample->GetTime(&start, &stop)))
            return E_FAIL;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const long size = sample->GetActualDataLength();
        long done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, data + done, std::size_t(size - done), off_t(start + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return E_FAIL;
            done += long(n);
        }
        return S_OK;
    }

private:
    HRESULT CloseFile() {
        if (fd_ < 0)
            return S_OK;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? S_OK : E_FAIL;
    }
    std::string path_;
    int fd_ = -1;
};

template <typename T> void RegisterIfMissing(REFCLSID clsid) {
    ComPtr<IBaseFilter> probe;
    if (SUCCEEDED(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, probe.GetVoidAddress())))
        return;
    auto make = []() -> IBaseFilter* {
        ComPtr<T> f = core::MakeCom<T>();
        return f ? static_cast<IBaseFilter*>(static_cast<mg::CBaseFilter*>(f.Detach())) : nullptr;
    };
    mg::RegisterFilterFactory(clsid, [make](IBaseFilter** out) -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = make();
        return *out ? S_OK : E_OUTOFMEMORY;
    });
    com::RegisterLocalClass(clsid, [make](REFIID riid, void** ppv) -> HRESULT {
        ComPtr<IBaseFilter> f = ComPtr<IBaseFilter>::Attach(make());
        return f ? f->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
    });
}

} // namespace

void RegisterStockFilterStandIns() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterIfMissing<CFileSourceStandIn>(CLSID_AsyncReader);
        RegisterIfMissing<CFileWriterStandIn>(CLSID_FileWriter);
    });
}
