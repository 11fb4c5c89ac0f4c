// Positioned reads and writes of local files for the engine (pread/pwrite).
#include "ByteSink.h"
#include "ByteSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace codecs {

namespace {
HRESULT FromErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return STG_E_FILENOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return STG_E_MEDIUMFULL;
    default:
        return E_FAIL;
    }
}
} // namespace

FileByteSource::~FileByteSource() {
    if (fd_ >= 0)
        ::close(fd_);
}

HRESULT FileByteSource::Open(const std::string& path) {
    if (fd_ >= 0)
        return E_UNEXPECTED;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return FromErrno(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return STG_E_FILENOTFOUND;
    }
    length_ = st.st_size;
    return S_OK;
}

HRESULT FileByteSource::ReadAt(std::int64_t position, std::uint8_t* buffer, std::size_t size,
                               std::size_t* got) {
    *got = 0;
    if (fd_ < 0)
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    while (*got < size) {
        ssize_t n = ::pread(fd_, buffer + *got, size - *got, off_t(position + std::int64_t(*got)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return STG_E_READFAULT;
        }
        if (n == 0)
            break;
        *got += std::size_t(n);
    }
    return *got ? S_OK : S_FALSE;
}

FileByteSink::~FileByteSink() {
    Close();
}

HRESULT FileByteSink::Open(const std::string& path) {
    if (fd_ >= 0)
        return E_UNEXPECTED;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ < 0 ? FromErrno(errno) : S_OK;
}

HRESULT FileByteSink::WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0)
        return E_UNEXPECTED;
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(position + std::int64_t(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FromErrno(errno);
        }
        done += std::size_t(n);
    }
    return S_OK;
}

HRESULT FileByteSink::Close() {
    if (fd_ < 0)
        return S_FALSE;
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? S_OK : FromErrno(errno);
}

} // namespace codecs
