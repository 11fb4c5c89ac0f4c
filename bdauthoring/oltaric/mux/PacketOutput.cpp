// PacketOutput: buffered, checked writes with POSIX write(2).
#include "PacketOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace oltaric {
namespace {
constexpr std::size_t kBufferBytes = 4u << 20;
}

PacketOutput::~PacketOutput() { Close(); }

bool PacketOutput::Open(const std::string& path) {
    Close();
    failed_ = false;
    written_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    buffer_.reserve(kBufferBytes);
    return true;
}

void PacketOutput::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) {
        failed_ = true;
        return;
    }
    if (buffer_.size() + bytes.size() > kBufferBytes)
        Flush();
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void PacketOutput::Flush() {
    std::size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        done += std::size_t(n);
    }
    written_ += done;
    buffer_.clear();
}

bool PacketOutput::Close() {
    if (fd_ < 0)
        return !failed_;
    Flush();
    if (::close(fd_) != 0)
        failed_ = true;
    fd_ = -1;
    return !failed_;
}

} // namespace oltaric
