// PacketOutput: the one way the multiplexers write their files (clips, intermediates). Bytes are
// gathered in large blocks, either copied in (Write) or laid out in place (Append), and handed to
// a writer thread that does the write(2) calls while the builder goes on; at most a few blocks
// wait, so memory stays bounded and a slow disc holds the builder back rather than piling up.
// Every write and the close are checked, and the first failure is kept so a builder can report
// it once at the end of a step.
//
// Threads: used by one builder on the job's worker thread; owns its file descriptor and its
// writer thread (started by Open, joined by Close).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace oltaric {

class PacketOutput {
public:
    PacketOutput() = default;
    ~PacketOutput();
    PacketOutput(const PacketOutput&) = delete;
    PacketOutput& operator=(const PacketOutput&) = delete;

    // Creates or truncates the file; false when it cannot be created.
    bool Open(const std::string& path);
    void Write(std::span<const std::uint8_t> bytes);
    // The next `n` bytes of the file (at most one block), for the caller to fill completely
    // before its next call; null when the file is not open.
    std::uint8_t* Append(std::size_t n);
    // Writes what is left, waits for the writer and closes; false when any write or the close
    // failed.
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_.load(std::memory_order_relaxed); }
    std::uint64_t BytesWritten() const { return handed_ + current_.size; }

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t size = 0;
    };
    // Queues the current block and takes a free one (waiting while the queue is full).
    void HandOver();
    void WriterLoop();

    int fd_ = -1;
    std::atomic<bool> failed_{false};
    std::uint64_t handed_ = 0;
    Block current_;
    std::size_t allocated_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> full_;
    std::vector<Block> free_;
    bool closing_ = false;
    std::thread writer_;
};

} // namespace oltaric
