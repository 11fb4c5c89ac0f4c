// Plain POSIX file I/O for the image builder.
#include "SectorFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace udfimage {

namespace {
mode_t FileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

CSectorFile::~CSectorFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CSectorFile::Create(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    m_size = 0;
    if (m_fd < 0) {
        SetError();
        return false;
    }
    return true;
}

bool CSectorFile::Open(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    m_size = 0;
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        SetError();
        return false;
    }
    m_size = std::uint64_t(st.st_size);
    return true;
}

void CSectorFile::Adopt(int fd) {
    m_fd = fd;
    m_size = 0;
    if (m_fd >= 0 && ::fchmod(m_fd, FileMode()) != 0)
        SetError();
}

void CSectorFile::SetError() {
    if (!m_failed)
        m_errno = errno;
    m_failed = true;
}

void CSectorFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (m_fd < 0 || m_failed)
        return;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::pwrite(m_fd, data.data() + done, data.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetError();
            return;
        }
        done += std::size_t(n);
    }
    m_size = std::max<std::uint64_t>(m_size, offset + data.size());
}

void CSectorFile::Append(std::span<const std::uint8_t> data) { WriteAt(m_size, data); }

void CSectorFile::AppendZeros(std::uint64_t count) {
    static const std::vector<std::uint8_t> zeros(65536, 0);
    while (count > 0 && !m_failed && m_fd >= 0) {
        std::size_t n = std::size_t(std::min<std::uint64_t>(count, zeros.size()));
        Append(std::span(zeros.data(), n));
        count -= n;
    }
}

void CSectorFile::PadToSectors(std::uint32_t sectors) {
    std::uint64_t unit = std::uint64_t(sectors) * 2048;
    if (m_size % unit)
        AppendZeros(unit - m_size % unit);
}

std::size_t CSectorFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> data) {
    if (m_fd < 0)
        return 0;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::pread(m_fd, data.data() + done, data.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            SetError();
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

bool CSectorFile::Close(bool sync) {
    if (m_fd < 0)
        return !m_failed;
    if (sync && !m_failed && ::fsync(m_fd) != 0)
        SetError();
    if (::close(m_fd) != 0)
        SetError();
    m_fd = -1;
    return !m_failed;
}

} // namespace udfimage
