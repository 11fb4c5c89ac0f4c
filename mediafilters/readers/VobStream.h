// CVobStream: the VOB files of a DVD title set (VTS_01_1.VOB, VTS_01_2.VOB, ...) read as one
// continuous file set, and presented either whole or as the concatenation of sector ranges
// (2,048-byte sectors counted from the start of the file set, end exclusive).
//
// A stream position v lies in the range r whose predecessors hold d sectors with
// d <= v / 2048 < d + (end_r - first_r); it is file-set byte v + (first_r - d) x 2048. A read that
// runs over the end of a range goes on at the start of the next range.
// The files are opened through the disc-files layer, so the pattern may name a mounted folder
// (names matched without regard to case) or a path inside an ISO image or a device.
//
// Threads: the reader's worker thread and the downstream filter's thread (through the async
// reader, which serialises its calls) and the program's thread (IVobReader).
// Locks: lock_ (recursive) guards everything: files, ranges, position and the sector cache.
#pragma once

#include "discfiles/DiscFiles.h"
#include "mediagraph/AsyncStream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace readers {

class CVobStream : public mg::CAsyncStream {
public:
    static constexpr int kSector = 2048;
    static constexpr int kMaxFiles = 9;
    static constexpr std::size_t kMaxRanges = 999;

    // Opens the file set: with "?" in the name, the files 1, 2, ... (at most 9) with every "?"
    // replaced by the number, up to the first that does not open; otherwise the name alone.
    // False, with nothing open, when the first file does not open. The ranges are kept.
    bool Open(const std::string& name);
    bool IsOpen();
    // S_OK; E_OUTOFMEMORY with 999 ranges present; E_INVALIDARG for a range that is empty,
    // negative or (once files are open) reaches beyond the file set.
    HRESULT AddRange(std::int32_t first, std::int32_t end);
    void ClearRanges();
    // The stream size: the sum of the ranges, or the file-set size without ranges.
    std::uint64_t StreamSize();
    std::uint64_t FileSetSize();
    // S_OK; S_FALSE (position unchanged) outside the stream (its size included without ranges).
    HRESULT SetPointer(std::int64_t position);
    // count bytes at the position, which then advances; E_INVALIDARG past the end of the
    // stream, E_FAIL when a file cannot be read (the position then stays).
    HRESULT Read(BYTE* buffer, long count);

    // mg::CAsyncStream: up to length bytes at a stream position (short only at the end).
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) override;
    HRESULT Size(LONGLONG* total, LONGLONG* available) override;

private:
    struct Range {
        std::int32_t first, end;
    };
    // Reads stream bytes [position, position + count), range by range.
    bool ReadStream(std::uint64_t position, BYTE* buffer, std::uint64_t count);
    // Reads file-set bytes, whole sectors directly and partial ones through the cache.
    bool ReadFileSet(std::uint64_t position, BYTE* buffer, std::uint64_t count);
    // Whole bytes from the files, continuing into the next file at a file boundary.
    bool ReadFiles(std::uint64_t position, BYTE* buffer, std::uint64_t count);
    std::uint64_t StreamSizeLocked() const;

    std::recursive_mutex lock_;
    std::vector<std::unique_ptr<discfiles::IDiscFile>> files_;
    std::vector<std::uint64_t> offsets_{0}; // offsets_[i]: file-set position of file i's start
    std::vector<Range> ranges_;
    std::uint64_t position_ = 0; // a stream position
    BYTE cache_[kSector];
    std::int64_t cachedSector_ = -1;
};

} // namespace readers
