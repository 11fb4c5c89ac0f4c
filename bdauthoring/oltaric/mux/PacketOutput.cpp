// PacketOutput: block gathering, a bounded queue of full blocks, and a writer thread doing
// checked POSIX write(2) calls.
#include "PacketOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace oltaric {
namespace {
constexpr std::size_t kBlockBytes = 1u << 20;
// Blocks in all: one being filled, the rest queued or being written.
constexpr std::size_t kBlocks = 3;
} // namespace

PacketOutput::~PacketOutput() { Close(); }

bool PacketOutput::Open(const std::string& path) {
    Close();
    failed_ = false;
    handed_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    if (!current_.data) {
        current_.data = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes);
        allocated_ = 1;
    }
    current_.size = 0;
    closing_ = false;
    writer_ = std::thread([this] { WriterLoop(); });
    return true;
}

std::uint8_t* PacketOutput::Append(std::size_t n) {
    if (fd_ < 0 || n > kBlockBytes) {
        failed_ = true;
        return nullptr;
    }
    if (current_.size + n > kBlockBytes)
        HandOver();
    std::uint8_t* at = current_.data.get() + current_.size;
    current_.size += n;
    return at;
}

void PacketOutput::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        std::size_t room = kBlockBytes - current_.size;
        std::size_t n = std::min(bytes.size(), room ? room : kBlockBytes);
        std::uint8_t* at = Append(n);
        if (!at)
            return;
        std::memcpy(at, bytes.data(), n);
        bytes = bytes.subspan(n);
    }
}

void PacketOutput::HandOver() {
    handed_ += current_.size;
    std::unique_lock lock(mutex_);
    full_.push_back(std::move(current_));
    changed_.notify_all();
    if (free_.empty() && allocated_ < kBlocks) {
        ++allocated_;
        lock.unlock();
        current_ = Block{std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes), 0};
        return;
    }
    changed_.wait(lock, [this] { return !free_.empty(); });
    current_ = std::move(free_.back());
    free_.pop_back();
    current_.size = 0;
}

void PacketOutput::WriterLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !full_.empty() || closing_; });
        if (full_.empty())
            return;
        Block block = std::move(full_.front());
        full_.pop_front();
        lock.unlock();
        std::size_t done = 0;
        while (!Failed() && done < block.size) {
            ssize_t n = ::write(fd_, block.data.get() + done, block.size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed_ = true;
                break;
            }
            done += std::size_t(n);
        }
        lock.lock();
        free_.push_back(std::move(block));
        changed_.notify_all();
    }
}

bool PacketOutput::Close() {
    if (fd_ < 0)
        return !Failed();
    if (current_.size > 0)
        HandOver();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    writer_.join();
    if (::close(fd_) != 0)
        failed_ = true;
    fd_ = -1;
    current_.size = 0;
    return !Failed();
}

} // namespace oltaric
