// Where a demultiplexer reads its bytes from: a file here, the graph's asynchronous reader in a
// filter. Reads are positioned, so the source keeps no position of its own.
#pragma once

#include "core/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace codecs {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes at `position`; *got receives the count (0 at the end: S_FALSE).
    virtual HRESULT ReadAt(std::int64_t position, std::uint8_t* buffer, std::size_t size,
                           std::size_t* got) = 0;
    // Total length in bytes, or -1 when unknown.
    virtual std::int64_t Length() = 0;
};

// A local file opened read-only; nothing else can be reached through it.
class FileByteSource final : public ByteSource {
public:
    ~FileByteSource() override;
    // STG_E_FILENOTFOUND or E_ACCESSDENIED when the file cannot be opened.
    HRESULT Open(const std::string& path);
    HRESULT ReadAt(std::int64_t position, std::uint8_t* buffer, std::size_t size, std::size_t* got) override;
    std::int64_t Length() override { return length_; }

private:
    int fd_ = -1;
    std::int64_t length_ = -1;
};

} // namespace codecs
