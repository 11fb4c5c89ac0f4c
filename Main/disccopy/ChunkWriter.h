// The writing half of a file copy on a thread of its own: the reader fills 1 MiB chunks and hands
// them over, the writer writes them in order while the next one is read, so reading and writing
// overlap. A few chunks are in flight at most; every write is checked, and the counter grows by
// each chunk once it is written.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace disccopy {

class CChunkWriter {
public:
    static constexpr std::size_t kChunk = 1 << 20;

    // Writes to the open descriptor `fd` (not closed here); `written` counts the bytes written.
    CChunkWriter(int fd, std::atomic<std::uint64_t>& written);
    ~CChunkWriter(); // finishes

    // A chunk to fill; waits while all are in flight. Null once a write failed.
    std::vector<std::uint8_t>* Take();
    // Hands the chunk from Take over with its first `size` bytes to write.
    void Push(std::vector<std::uint8_t>* chunk, std::size_t size);
    // Gives back a chunk from Take unwritten.
    void Return(std::vector<std::uint8_t>* chunk);
    // Waits until every chunk handed over is written; the errno of the first failed write, or 0.
    int Finish();

private:
    void Run();

    int fd_;
    std::atomic<std::uint64_t>& written_;
    std::vector<std::vector<std::uint8_t>> chunks_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>*> free_;
    std::deque<std::pair<std::vector<std::uint8_t>*, std::size_t>> full_;
    bool closing_ = false;
    int error_ = 0;
    std::thread worker_;
};

} // namespace disccopy
