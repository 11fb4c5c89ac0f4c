// Bounds-checked little-endian reads and writes over IStream.
#include "PropertyStream.h"

namespace ax {

StreamReader::StreamReader(IStream* s) : m_s(s) {}

HRESULT StreamReader::Bytes(void* out, ULONG n) {
    if (n == 0)
        return S_OK;
    ULONG got = 0;
    HRESULT hr = m_s->Read(out, n, &got);
    if (FAILED(hr))
        return hr;
    return got == n ? S_OK : E_FAIL;
}

HRESULT StreamReader::U16(uint16_t& v) {
    uint8_t b[2];
    HRESULT hr = Bytes(b, 2);
    if (SUCCEEDED(hr))
        v = uint16_t(b[0] | b[1] << 8);
    return hr;
}

HRESULT StreamReader::U32(uint32_t& v) {
    uint8_t b[4];
    HRESULT hr = Bytes(b, 4);
    if (SUCCEEDED(hr))
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return hr;
}

HRESULT StreamReader::U64(uint64_t& v) {
    uint32_t lo = 0, hi = 0;
    HRESULT hr = U32(lo);
    if (SUCCEEDED(hr))
        hr = U32(hi);
    if (SUCCEEDED(hr))
        v = uint64_t(hi) << 32 | lo;
    return hr;
}

HRESULT StreamReader::Position(uint64_t& pos) const {
    ULARGE_INTEGER p{0};
    HRESULT hr = m_s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &p);
    pos = p.QuadPart;
    return hr;
}

uint64_t StreamReader::Remaining() const {
    uint64_t pos = 0;
    if (FAILED(Position(pos)))
        return 0;
    STATSTG st;
    if (FAILED(m_s->Stat(&st, STATFLAG_NONAME)))
        return 0;
    return st.cbSize.QuadPart > pos ? st.cbSize.QuadPart - pos : 0;
}

HRESULT StreamReader::Skip(uint64_t n) {
    if (n > Remaining())
        return E_FAIL;
    return m_s->Seek(LARGE_INTEGER{LONGLONG(n)}, STREAM_SEEK_CUR, nullptr);
}

HRESULT StreamReader::Peek(void* out, ULONG n) {
    HRESULT hr = Bytes(out, n);
    if (FAILED(hr))
        return hr;
    return m_s->Seek(LARGE_INTEGER{-LONGLONG(n)}, STREAM_SEEK_CUR, nullptr);
}

HRESULT StreamWriter::Bytes(const void* p, ULONG n) {
    if (n == 0)
        return S_OK;
    ULONG written = 0;
    HRESULT hr = m_s->Write(p, n, &written);
    if (FAILED(hr))
        return hr;
    return written == n ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT StreamWriter::U16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return Bytes(b, 2);
}

HRESULT StreamWriter::U32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Bytes(b, 4);
}

HRESULT StreamWriter::U64(uint64_t v) {
    HRESULT hr = U32(uint32_t(v));
    return SUCCEEDED(hr) ? U32(uint32_t(v >> 32)) : hr;
}

} // namespace ax
