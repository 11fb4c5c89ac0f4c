// Where a multiplexer's bytes go: positioned writes, so that containers with indexes and headers
// patched at the end (MP4, AVI, ASF) can be written through the graph's File Writer.
#pragma once

#include "core/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace codecs {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all `size` bytes at `position`, or fails (STG_E_MEDIUMFULL, E_ACCESSDENIED, ...).
    virtual HRESULT WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t size) = 0;
};

// A local file created (or truncated) for writing; used by tests and the benchmark.
class FileByteSink final : public ByteSink {
public:
    ~FileByteSink() override;
    HRESULT Open(const std::string& path);
    HRESULT WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t size) override;
    HRESULT Close();

private:
    int fd_ = -1;
};

} // namespace codecs
