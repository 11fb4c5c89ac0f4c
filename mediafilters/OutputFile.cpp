// OutputFile over POSIX file descriptors.
#include "OutputFile.h"

#include "core/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace wexbridge {

namespace {

// Written bytes after which the system is asked to start writing them to the disk, so that the
// sync before the finished file is renamed has only the last stretch left to wait for.
constexpr unsigned long long kWritebackStep = 4ull << 20;

HRESULT WriteError() {
    return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

} // namespace

OutputFile::~OutputFile() {
    Close();
}

HRESULT OutputFile::Create(const std::u16string& name) {
    Close();
    if (name.empty())
        return E_FAIL;
    path_ = core::Utf16ToUtf8(name);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    end_ = flushed_ = 0;
    return fd_ >= 0 ? S_OK : E_FAIL;
}

HRESULT OutputFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0)
        return E_UNEXPECTED;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? STG_E_MEDIUMFULL : WriteError();
        p += n;
        size -= std::size_t(n);
        end_ += std::size_t(n);
    }
    if (end_ - flushed_ >= kWritebackStep) {
        // Only a hint: the writeback starts and the call returns at once; failures show at the sync.
        ::sync_file_range(fd_, off_t(flushed_), off_t(end_ - flushed_), SYNC_FILE_RANGE_WRITE);
        flushed_ = end_;
    }
    return S_OK;
}

HRESULT OutputFile::WriteAt(unsigned long long offset, const void* data, std::size_t size) {
    if (fd_ < 0)
        return E_UNEXPECTED;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::pwrite(fd_, p, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? STG_E_MEDIUMFULL : WriteError();
        p += n;
        size -= std::size_t(n);
        offset += std::size_t(n);
    }
    return S_OK;
}

HRESULT OutputFile::Close() {
    if (fd_ < 0)
        return S_OK;
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? S_OK : STG_E_WRITEFAULT;
}

} // namespace wexbridge
