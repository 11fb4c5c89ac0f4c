// CAsyncStream: the byte source behind an asynchronous reader (a local file, a network stream).
// Threads: Read and Size are called from the reader's worker thread and from SyncRead callers;
// the reader serialises them, so implementations need no lock of their own.
#pragma once

#include "core/HResult.h"

namespace mg {

class CAsyncStream {
public:
    virtual ~CAsyncStream() = default;
    // Reads up to `length` bytes at `position`; *read tells how many (short only at the end).
    virtual HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) = 0;
    // Total size and how much of it can be read now (the same for a complete file).
    virtual HRESULT Size(LONGLONG* total, LONGLONG* available) = 0;
    // Required alignment of positions and lengths of aligned requests (1: none).
    virtual LONG Alignment() { return 1; }
};

} // namespace mg
