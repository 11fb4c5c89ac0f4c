// The file stream: pread/pwrite at the stream's own 64-bit position over a shared descriptor.
#include "core/FileStream.h"
#include "core/StreamDetail.h"

#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

constexpr ULONGLONG kMaxOffset = ULONGLONG(std::numeric_limits<off_t>::max());

HRESULT WriteError(int err) {
    return err == ENOSPC || err == EFBIG || err == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

} // namespace

CFileStream::Descriptor::~Descriptor() {
    if (fd >= 0)
        ::close(fd);
}

CFileStream::CFileStream(std::shared_ptr<Descriptor> file, std::string path, bool writable,
                         ULONGLONG position)
    : file_(std::move(file)), path_(std::move(path)), writable_(writable), position_(position) {}

HRESULT CFileStream::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != IID_ISequentialStream)
        return E_NOINTERFACE;
    *ppv = static_cast<ISequentialStream*>(static_cast<IStream*>(this));
    AddRef();
    return S_OK;
}

HRESULT CFileStream::FileSize(ULONGLONG& size) const {
    struct stat st {};
    if (::fstat(file_->fd, &st) != 0)
        return STG_E_READFAULT;
    size = st.st_size > 0 ? ULONGLONG(st.st_size) : 0;
    return S_OK;
}

STDMETHODIMP CFileStream::Read(void* pv, ULONG cb, ULONG* read) {
    if (read)
        *read = 0;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    BYTE* out = static_cast<BYTE*>(pv);
    ULONG done = 0;
    while (done < cb && position_ < kMaxOffset) {
        ssize_t n = ::pread(file_->fd, out + done, cb - done, off_t(position_));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (read)
                *read = done;
            return STG_E_READFAULT;
        }
        if (n == 0)
            break;
        done += ULONG(n);
        position_ += ULONGLONG(n);
    }
    if (read)
        *read = done;
    return done == 0 && cb ? S_FALSE : S_OK;
}

STDMETHODIMP CFileStream::Write(const void* pv, ULONG cb, ULONG* written) {
    if (written)
        *written = 0;
    if (!writable_)
        return STG_E_ACCESSDENIED;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    if (position_ > kMaxOffset - cb)
        return STG_E_MEDIUMFULL;
    const BYTE* in = static_cast<const BYTE*>(pv);
    ULONG done = 0;
    while (done < cb) {
        ssize_t n = ::pwrite(file_->fd, in + done, cb - done, off_t(position_));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (written)
                *written = done;
            return WriteError(errno);
        }
        done += ULONG(n);
        position_ += ULONGLONG(n);
    }
    if (written)
        *written = done;
    return S_OK;
}

STDMETHODIMP CFileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    ULONGLONG size = 0;
    if (origin == STREAM_SEEK_END) {
        HRESULT hr = FileSize(size);
        if (FAILED(hr))
            return hr;
    }
    ULONGLONG target = 0;
    HRESULT hr = detail::SeekTarget(position_, size, move, origin, target);
    if (FAILED(hr))
        return hr;
    position_ = target;
    if (newPosition)
        newPosition->QuadPart = target;
    return S_OK;
}

STDMETHODIMP CFileStream::SetSize(ULARGE_INTEGER newSize) {
    if (!writable_)
        return STG_E_ACCESSDENIED;
    if (newSize.QuadPart > kMaxOffset)
        return STG_E_MEDIUMFULL;
    while (::ftruncate(file_->fd, off_t(newSize.QuadPart)) != 0) {
        if (errno != EINTR)
            return WriteError(errno);
    }
    return S_OK;
}

STDMETHODIMP CFileStream::CopyTo(IStream* dest, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                                 ULARGE_INTEGER* written) {
    return detail::CopyStream(this, dest, cb, read, written);
}

STDMETHODIMP CFileStream::Commit(DWORD) {
    if (writable_ && ::fdatasync(file_->fd) != 0 && errno != EINVAL)
        return STG_E_WRITEFAULT;
    return S_OK;
}

STDMETHODIMP CFileStream::Revert() {
    return S_OK;
}
STDMETHODIMP CFileStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}
STDMETHODIMP CFileStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

STDMETHODIMP CFileStream::Stat(STATSTG* stat, DWORD flags) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    ULONGLONG size = 0;
    HRESULT hr = FileSize(size);
    if (FAILED(hr))
        return hr;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = size;
    stat->grfMode = writable_ ? STGM_READWRITE : STGM_READ;
    if (!(flags & STATFLAG_NONAME)) {
        stat->pwcsName = detail::AllocStatName(path_);
        if (!stat->pwcsName)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CFileStream::Clone(IStream** out) {
    if (!out)
        return STG_E_INVALIDPOINTER;
    ComPtr<CFileStream> clone = MakeCom<CFileStream>(file_, path_, writable_, position_);
    if (!clone) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    *out = clone.Detach();
    return S_OK;
}

} // namespace core
