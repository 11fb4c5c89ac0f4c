// Copies every listed file's contents into the image's data area, sector-aligned, with
// progress and the abort flag polled between chunks.
#include "ImageStatus.h"
#include "SectorFile.h"
#include "UdfImageBuilder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace udfimage {

namespace {

// Reads until `want` bytes or the end of the file; returns the bytes read.
std::size_t ReadFull(int fd, std::uint8_t* data, std::size_t want) {
    std::size_t done = 0;
    while (done < want) {
        ssize_t n = ::read(fd, data + done, want - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

} // namespace

std::uint64_t CUdfImageBuilder::CopyFileData(CSectorFile& image, std::uint32_t firstDataSector,
                                             std::uint64_t totalSectors) {
    Report(kStatusCopying);
    constexpr std::size_t kChunk = 65536;
    if (m_chunk.size() < kChunk)
        m_chunk.assign(kChunk, 0);
    std::uint64_t running = firstDataSector;
    std::uint64_t written = 0;
    bool complete = true;

    for (const auto& rec : m_records) {
        if (Aborted())
            break;
        if (rec.sector != running)
            Report(kStatusBlockSize);
        int fd = ::open(rec.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            complete = false;
            continue;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        std::uint64_t left = rec.size;
        while (left > 0 && !Aborted()) {
            std::size_t want = std::size_t(std::min<std::uint64_t>(left, kChunk));
            std::size_t got = ReadFull(fd, m_chunk.data(), want);
            if (got == 0)
                break;
            std::size_t padded = (got + kSectorSize - 1) / kSectorSize * kSectorSize;
            std::fill(m_chunk.begin() + std::ptrdiff_t(got), m_chunk.begin() + std::ptrdiff_t(padded), 0);
            image.Append(std::span(m_chunk.data(), padded));
            running += padded / kSectorSize;
            written += padded;
            left -= got;
            Progress(int(std::min<std::uint64_t>(100, (running - firstDataSector) * 100 / totalSectors)));
            if (got < want)
                break;
        }
        ::close(fd);
        if (left > 0 && !Aborted()) {
            // The file shrank since the tree was built: its entry no longer tells the truth.
            Report(kStatusBlockSize);
            complete = false;
        }
    }
    if (!complete)
        m_copyIncomplete = true;
    if (!Aborted() && complete)
        Progress(100);
    return written / kSectorSize;
}

} // namespace udfimage
