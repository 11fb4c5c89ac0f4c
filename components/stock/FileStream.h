// CFileStream: a local file read with pread at 64-bit offsets, the byte source of the File Source.
// Threads: the async reader serialises calls. Ownership: owns the descriptor.
#pragma once

#include "mediagraph/AsyncStream.h"

#include <string>

namespace stock {

class CFileStream : public mg::CAsyncStream {
public:
    CFileStream() = default;
    ~CFileStream() override;
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    // STG_E_FILENOTFOUND, E_ACCESSDENIED (also for a folder), or the error as an HRESULT.
    HRESULT Open(const std::string& utf8Path);
    bool IsOpen() const { return fd_ >= 0; }
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) override;
    HRESULT Size(LONGLONG* total, LONGLONG* available) override;

private:
    int fd_ = -1;
    LONGLONG size_ = 0;
};

// errno of a failed file call as an HRESULT.
HRESULT HResultFromErrno(int err);

} // namespace stock
