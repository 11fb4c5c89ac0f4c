// CSectorFile: a plain POSIX file for the image builder (the image and the entry file):
// sequential appends, positioned reads and writes, a sticky failure flag.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace udfimage {

class CSectorFile {
public:
    CSectorFile() = default;
    ~CSectorFile();
    CSectorFile(const CSectorFile&) = delete;
    CSectorFile& operator=(const CSectorFile&) = delete;

    // Creates (or truncates) `path` for reading and writing, mode 0666 less the umask.
    bool Create(const std::string& path);
    // Opens an existing file for reading.
    bool Open(const std::string& path);
    // Takes over an open descriptor (from mkstemp); the file is set to mode 0666 less the umask.
    void Adopt(int fd);
    bool IsOpen() const { return m_fd >= 0; }
    bool Failed() const { return m_failed; }
    int Errno() const { return m_errno; }

    void Append(std::span<const std::uint8_t> data);
    void AppendZeros(std::uint64_t count);
    // Appends zero sectors until the length is a multiple of `sectors` sectors.
    void PadToSectors(std::uint32_t sectors);
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    // Reads up to data.size() bytes at `offset`; returns the bytes read.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> data);
    std::uint64_t Size() const { return m_size; }
    std::uint64_t Sectors() const { return m_size / 2048; }
    // Flushes to the device and closes; false when anything failed.
    bool Close(bool sync = false);

private:
    void SetError();
    int m_fd = -1;
    std::uint64_t m_size = 0;
    bool m_failed = false;
    int m_errno = 0;
};

} // namespace udfimage
