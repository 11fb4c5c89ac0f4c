// The copy's writer thread.
#include "ChunkWriter.h"

#include <unistd.h>

#include <cerrno>

namespace disccopy {
namespace {

constexpr int kChunksInFlight = 3;

// 0, or the errno of the failed write (ENOSPC for a write that wrote nothing).
int WriteAll(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        data += n;
        count -= std::size_t(n);
    }
    return 0;
}

} // namespace

CChunkWriter::CChunkWriter(int fd, std::atomic<std::uint64_t>& written)
    : fd_(fd), written_(written), chunks_(kChunksInFlight, std::vector<std::uint8_t>(kChunk)) {
    for (auto& chunk : chunks_)
        free_.push_back(&chunk);
    worker_ = std::thread(&CChunkWriter::Run, this);
}

CChunkWriter::~CChunkWriter() { Finish(); }

std::vector<std::uint8_t>* CChunkWriter::Take() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return !free_.empty() || error_ != 0; });
    if (error_ != 0)
        return nullptr;
    std::vector<std::uint8_t>* chunk = free_.front();
    free_.pop_front();
    return chunk;
}

void CChunkWriter::Push(std::vector<std::uint8_t>* chunk, std::size_t size) {
    {
        std::lock_guard guard(lock_);
        full_.emplace_back(chunk, size);
    }
    changed_.notify_all();
}

void CChunkWriter::Return(std::vector<std::uint8_t>* chunk) {
    {
        std::lock_guard guard(lock_);
        free_.push_back(chunk);
    }
    changed_.notify_all();
}

int CChunkWriter::Finish() {
    {
        std::lock_guard guard(lock_);
        closing_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
    return error_;
}

void CChunkWriter::Run() {
    for (;;) {
        std::pair<std::vector<std::uint8_t>*, std::size_t> next;
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return !full_.empty() || closing_; });
            if (full_.empty())
                return;
            next = full_.front();
            full_.pop_front();
        }
        // After a failed write the rest is dropped: the copy has failed.
        const int error = error_ == 0 ? WriteAll(fd_, next.first->data(), next.second) : error_;
        if (error == 0)
            written_.fetch_add(next.second);
        {
            std::lock_guard guard(lock_);
            error_ = error;
            free_.push_back(next.first);
        }
        changed_.notify_all();
    }
}

} // namespace disccopy
