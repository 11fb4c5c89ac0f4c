// PacketOutput: the one way the multiplexers write their files (clips, intermediates). Bytes are
// gathered in a large buffer and written in big blocks; every write and the close are checked, and
// the first failure is kept so a builder can report it once at the end of a step.
//
// Threads: used by one builder on the job's worker thread; owns its file descriptor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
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
    // Flushes and closes; false when any write, the flush or the close failed.
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    std::uint64_t BytesWritten() const { return written_ + buffer_.size(); }

private:
    void Flush();

    int fd_ = -1;
    bool failed_ = false;
    std::uint64_t written_ = 0;
    std::vector<std::uint8_t> buffer_;
};

} // namespace oltaric
