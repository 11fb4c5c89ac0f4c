// CFileStream: pread over a local file.
#include "FileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stock {

HRESULT HResultFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return STG_E_FILENOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return STG_E_MEDIUMFULL;
    case ENOMEM:
        return E_OUTOFMEMORY;
    case EIO:
        return STG_E_WRITEFAULT;
    default:
        return HRESULT_FROM_WIN32(DWORD(ERROR_WRITE_FAULT));
    }
}

CFileStream::~CFileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

HRESULT CFileStream::Open(const std::string& utf8Path) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    int fd = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return HResultFromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return E_ACCESSDENIED;
    }
    fd_ = fd;
    size_ = LONGLONG(st.st_size);
    return S_OK;
}

HRESULT CFileStream::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) {
    *read = 0;
    if (fd_ < 0)
        return E_UNEXPECTED;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    LONG done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd_, buffer + done, std::size_t(length - done), off_t(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return STG_E_READFAULT;
        }
        if (n == 0)
            break;
        done += LONG(n);
    }
    *read = done;
    return S_OK;
}

HRESULT CFileStream::Size(LONGLONG* total, LONGLONG* available) {
    if (fd_ < 0)
        return E_UNEXPECTED;
    *total = *available = size_;
    return S_OK;
}

} // namespace stock
