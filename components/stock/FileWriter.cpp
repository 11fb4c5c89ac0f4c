// CFileWriter: positioned writes of samples into a local file.
#include "FileWriter.h"

#include "FileStream.h"
#include "core/ComObject.h"
#include "core/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stock {

// IStream on the input pin, over the writer's open file; its reference count is the filter's.
class CFileWriter::CPinStream final : public IStream {
public:
    explicit CPinStream(CFileWriter* w) : w_(w) {}
    virtual ~CPinStream() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IStream || riid == IID_ISequentialStream) {
            *ppv = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        return w_->Input()->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return w_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return w_->Release(); }
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* read) override {
        std::size_t got = 0;
        HRESULT hr = w_->ReadAt(pos_, static_cast<BYTE*>(pv), cb, &got);
        pos_ += LONGLONG(got);
        if (read)
            *read = ULONG(got);
        return FAILED(hr) ? hr : (got == 0 && cb ? S_FALSE : S_OK);
    }
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* written) override {
        HRESULT hr = w_->WriteAt(pos_, static_cast<const BYTE*>(pv), cb);
        if (written)
            *written = SUCCEEDED(hr) ? cb : 0;
        if (SUCCEEDED(hr))
            pos_ += cb;
        return hr;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        LONGLONG base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = pos_;
        else if (origin == STREAM_SEEK_END) {
            HRESULT hr = w_->FileSize(&base);
            if (FAILED(hr))
                return hr;
        } else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        LONGLONG p = base + move.QuadPart;
        if (p < 0)
            return STG_E_INVALIDFUNCTION;
        pos_ = p;
        if (newPosition)
            newPosition->QuadPart = ULONGLONG(p);
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
        if (!stat)
            return E_POINTER;
        *stat = STATSTG{};
        LONGLONG size = 0;
        HRESULT hr = w_->FileSize(&size);
        stat->cbSize.QuadPart = ULONGLONG(size);
        return hr;
    }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    CFileWriter* w_;
    LONGLONG pos_ = 0; // used by the one upstream filter's thread
};

CFileWriter::CFileWriter() : CBaseRenderer(u"File writer", CLSID_FileWriter, u"in", u"in") {
    pinStream_ = new CPinStream(this);
}

CFileWriter::~CFileWriter() {
    CloseFile();
    delete pinStream_;
}

HRESULT CFileWriter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFileSinkFilter)
        return mg::GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    return CBaseRenderer::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CFileWriter::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) {
    if (!fileName)
        return E_POINTER;
    if (!*fileName)
        return E_INVALIDARG;
    std::lock_guard lock(filterLock_);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    path_ = fileName;
    sinkType_ = mt ? mg::CMediaType(*mt) : mg::CMediaType();
    return S_OK;
}

STDMETHODIMP CFileWriter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) {
    if (!fileName)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    *fileName = nullptr;
    if (path_.empty())
        return E_FAIL;
    *fileName = mg::CoTaskStrDup(path_);
    if (!*fileName)
        return E_OUTOFMEMORY;
    return mt ? CopyMediaType(mt, &sinkType_) : S_OK;
}

HRESULT CFileWriter::PinQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IStream || riid == IID_ISequentialStream)
        return mg::GetInterface(static_cast<IStream*>(pinStream_), ppv);
    return E_NOINTERFACE;
}

HRESULT CFileWriter::CheckMediaType(const mg::CMediaType&) { return S_OK; }

HRESULT CFileWriter::OnStartStreaming() {
    std::lock_guard fl(fileLock_);
    openError_ = S_OK;
    next_ = 0;
    if (path_.empty()) {
        openError_ = E_FAIL; // nowhere to write: reported on the streaming path
        return S_OK;
    }
    int fd = ::open(core::Utf16ToUtf8(path_).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Reported when the first data (or the end of stream) arrives, as a streaming failure.
        openError_ = HResultFromErrno(errno);
        return S_OK;
    }
    fd_ = fd;
    return S_OK;
}

HRESULT CFileWriter::CloseFile() {
    std::lock_guard fl(fileLock_);
    if (fd_ < 0)
        return S_OK;
    int r = ::close(fd_);
    int err = errno;
    fd_ = -1;
    return r == 0 ? S_OK : HResultFromErrno(err);
}

HRESULT CFileWriter::OnStopStreaming() { return CloseFile(); }

HRESULT CFileWriter::OnEndOfStream() {
    {
        std::lock_guard fl(fileLock_);
        if (FAILED(openError_))
            return openError_;
        if (fd_ >= 0 && ::fsync(fd_) != 0)
            return HResultFromErrno(errno);
    }
    return CloseFile();
}

HRESULT CFileWriter::WriteAt(LONGLONG offset, const BYTE* data, std::size_t size) {
    std::lock_guard fl(fileLock_);
    if (FAILED(openError_))
        return openError_;
    if (fd_ < 0)
        return E_UNEXPECTED;
    if (offset < 0)
        return E_INVALIDARG;
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(offset + LONGLONG(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return HResultFromErrno(errno);
        }
        if (n == 0)
            return STG_E_MEDIUMFULL;
        done += std::size_t(n);
    }
    next_ = std::max(next_, offset + LONGLONG(size));
    return S_OK;
}

HRESULT CFileWriter::ReadAt(LONGLONG offset, BYTE* data, std::size_t size, std::size_t* read) {
    std::lock_guard fl(fileLock_);
    *read = 0;
    if (fd_ < 0)
        return E_UNEXPECTED;
    while (*read < size) {
        ssize_t n = ::pread(fd_, data + *read, size - *read, off_t(offset + LONGLONG(*read)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return STG_E_READFAULT;
        }
        if (n == 0)
            break;
        *read += std::size_t(n);
    }
    return S_OK;
}

HRESULT CFileWriter::FileSize(LONGLONG* size) {
    std::lock_guard fl(fileLock_);
    if (fd_ < 0)
        return E_UNEXPECTED;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return HResultFromErrno(errno);
    *size = LONGLONG(st.st_size);
    return S_OK;
}

HRESULT CFileWriter::DoRenderSample(IMediaSample* sample) {
    LONGLONG offset = -1, mEnd = 0;
    REFERENCE_TIME start = 0, end = 0;
    if (sample->GetMediaTime(&offset, &mEnd) != S_OK) {
        offset = -1;
        if (Input()->CurrentMediaType().majortype == MEDIATYPE_Stream && SUCCEEDED(sample->GetTime(&start, &end)))
            offset = start;
    }
    if (offset < 0) {
        std::lock_guard fl(fileLock_);
        offset = next_;
    }
    BYTE* p = nullptr;
    sample->GetPointer(&p);
    return WriteAt(offset, p, std::size_t(sample->GetActualDataLength()));
}

} // namespace stock
