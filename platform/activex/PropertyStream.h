// The little-endian primitives of persisted property streams: reads that never go beyond the
// stream (a short read fails with E_FAIL), the remaining byte count for sizes taken from the
// stream, and writes.
#pragma once

#include "core/Stream.h"

#include <cstdint>
#include <string>

namespace ax {

class StreamReader {
public:
    explicit StreamReader(IStream* s);
    HRESULT Bytes(void* out, ULONG n);
    HRESULT U16(uint16_t& v);
    HRESULT U32(uint32_t& v);
    HRESULT U64(uint64_t& v);
    // Bytes from the position to the end.
    uint64_t Remaining() const;
    HRESULT Skip(uint64_t n);
    HRESULT Peek(void* out, ULONG n); // reads and seeks back
    IStream* Stream() const { return m_s; }

private:
    IStream* m_s;
    HRESULT Position(uint64_t& pos) const;
};

class StreamWriter {
public:
    explicit StreamWriter(IStream* s) : m_s(s) {}
    HRESULT Bytes(const void* p, ULONG n);
    HRESULT U16(uint16_t v);
    HRESULT U32(uint32_t v);
    HRESULT U64(uint64_t v);

private:
    IStream* m_s;
};

} // namespace ax
