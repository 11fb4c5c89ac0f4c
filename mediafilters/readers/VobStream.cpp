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
#include "VobStream.h"

#include <algorithm>
#include <cstring>

namespace readers {

bool CVobStream::Open(const std::string& name) {
    std::lock_guard lock(lock_);
    files_.clear();
    offsets_.assign(1, 0);
    position_ = 0;
    cachedSector_ = -1;
    auto open = [&](const std::string& path) {
        discfiles::DiscPath dp = discfiles::ResolveDiscPath(path);
        if (!dp.disc)
            return false;
        auto file = dp.disc->Open(dp.path);
        if (!file)
            return false;
        offsets_.push_back(offsets_.back() + file->Size());
        files_.push_back(std::move(file));
        return true;
    };
    if (name.find('?') != std::string::npos) {
        for (int n = 1; n <= kMaxFiles; ++n) {
            std::string path = name;
            for (char& c : path)
                if (c == '?')
                    c = char('0' + n);
            if (!open(path))
                break;
        }
    } else {
        open(name);
    }
    return !files_.empty();
}

bool CVobStream::IsOpen() {
    std::lock_guard lock(lock_);
    return !files_.empty();
}

HRESULT CVobStream::AddRange(std::int32_t first, std::int32_t end) {
    std::lock_guard lock(lock_);
    if (ranges_.size() >= kMaxRanges)
        return E_OUTOFMEMORY;
    if (first < 0 || end <= first)
        return E_INVALIDARG;
    if (!files_.empty() && std::uint64_t(end) * kSector > offsets_.back())
        return E_INVALIDARG;
    ranges_.push_back({first, end});
    return S_OK;
}

void CVobStream::ClearRanges() {
    std::lock_guard lock(lock_);
    ranges_.clear();
}

std::uint64_t CVobStream::StreamSizeLocked() const {
    if (ranges_.empty())
        return offsets_.back();
    std::uint64_t size = 0;
    for (const Range& r : ranges_)
        size += std::uint64_t(r.end - r.first) * kSector;
    return size;
}

std::uint64_t CVobStream::StreamSize() {
    std::lock_guard lock(lock_);
    return StreamSizeLocked();
}

std::uint64_t CVobStream::FileSetSize() {
    std::lock_guard lock(lock_);
    return offsets_.back();
}

HRESULT CVobStream::SetPointer(std::int64_t p) {
    std::lock_guard lock(lock_);
    std::uint64_t size = StreamSizeLocked();
    // Without ranges the very end is a valid position; with ranges a position must hold a byte.
    if (p < 0 || std::uint64_t(p) > size || (!ranges_.empty() && std::uint64_t(p) == size))
        return S_FALSE;
    position_ = std::uint64_t(p);
    return S_OK;
}

HRESULT CVobStream::Read(BYTE* buffer, long count) {
    if (count < 0 || (!buffer && count > 0))
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    if (position_ + std::uint64_t(count) > StreamSizeLocked())
        return E_INVALIDARG;
    if (!ReadStream(position_, buffer, std::uint64_t(count)))
        return E_FAIL;
    position_ += std::uint64_t(count);
    return S_OK;
}

HRESULT CVobStream::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) {
    *read = 0;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    std::uint64_t size = StreamSizeLocked();
    if (std::uint64_t(position) >= size)
        return S_OK;
    std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(length), size - std::uint64_t(position));
    if (!ReadStream(std::uint64_t(position), buffer, n))
        return E_FAIL;
    *read = LONG(n);
    return S_OK;
}

HRESULT CVobStream::Size(LONGLONG* total, LONGLONG* available) {
    std::lock_guard lock(lock_);
    *total = *available = LONGLONG(StreamSizeLocked());
    return S_OK;
}

bool CVobStream::ReadStream(std::uint64_t v, BYTE* buffer, std::uint64_t count) {
    if (ranges_.empty())
        return ReadFileSet(v, buffer, count);
    std::uint64_t before = 0; // stream bytes of the ranges before r
    for (const Range& r : ranges_) {
        if (count == 0)
            break;
        std::uint64_t bytes = std::uint64_t(r.end - r.first) * kSector;
        if (v < before + bytes) {
            std::uint64_t inRange = v - before;
            std::uint64_t piece = std::min(count, bytes - inRange);
            if (!ReadFileSet(std::uint64_t(r.first) * kSector + inRange, buffer, piece))
                return false;
            buffer += piece;
            count -= piece;
            v += piece;
        }
        before += bytes;
    }
    return count == 0;
}

bool CVobStream::ReadFileSet(std::uint64_t pos, BYTE* buffer, std::uint64_t count) {
    if (pos + count > offsets_.back())
        return false;
    while (count > 0) {
        std::uint64_t inSector = pos % kSector;
        if (inSector == 0 && count >= std::uint64_t(kSector)) {
            std::uint64_t whole = count / kSector * kSector;
            if (!ReadFiles(pos, buffer, whole))
                return false;
            pos += whole;
            buffer += whole;
            count -= whole;
            continue;
        }
        auto sector = std::int64_t(pos / kSector);
        if (sector != cachedSector_) {
            cachedSector_ = -1;
            std::uint64_t start = std::uint64_t(sector) * kSector;
            std::uint64_t avail = std::min<std::uint64_t>(kSector, offsets_.back() - start);
            std::memset(cache_, 0, sizeof cache_);
            if (!ReadFiles(start, cache_, avail))
                return false;
            cachedSector_ = sector;
        }
        std::uint64_t piece = std::min<std::uint64_t>(kSector - inSector, count);
        std::memcpy(buffer, cache_ + inSector, std::size_t(piece));
        pos += piece;
        buffer += piece;
        count -= piece;
    }
    return true;
}

bool CVobStream::ReadFiles(std::uint64_t pos, BYTE* buffer, std::uint64_t count) {
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), pos);
    if (it == offsets_.begin())
        return false;
    std::size_t i = std::size_t(it - offsets_.begin()) - 1;
    while (count > 0) {
        if (i >= files_.size())
            return false;
        std::uint64_t inFile = pos - offsets_[i];
        std::uint64_t piece = std::min(count, offsets_[i + 1] - pos);
        std::size_t done = 0;
        if (piece > 0 && (!files_[i]->ReadAt(inFile, buffer, std::size_t(piece), &done) || done != piece))
            return false;
        pos += piece;
        buffer += piece;
        count -= piece;
        ++i;
    }
    return true;
}

} // namespace readers
