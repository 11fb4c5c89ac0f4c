// The build sequence of the disc image: measure the tree, plan the sectors, write the volume
// structure, the metadata file, the data, the mirror and the reserve structures, then rename
// the finished image into place.
#include "UdfImageBuilder.h"

#include "ImageStatus.h"
#include "SectorFile.h"
#include "TempFolder.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <unistd.h>

namespace udfimage {

namespace {

struct BuildFailure {
    int code;
};

std::uint64_t RoundUp32(std::uint64_t sectors) { return (sectors + 31) / 32 * 32; }

int MachineOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm))
        return 0;
    return int(tm.tm_gmtoff / 60);
}

// Appends the entry file's blocks to the image.
void AppendEntryFile(CSectorFile& image, CSectorFile& entry, std::vector<std::uint8_t>& buffer) {
    for (std::uint64_t at = 0; at < entry.Size();) {
        std::size_t n = entry.ReadAt(at, buffer);
        if (n == 0)
            break;
        image.Append(std::span(buffer.data(), n));
        at += n;
    }
}

} // namespace

CUdfImageBuilder::CUdfImageBuilder(UdfImageOptions options)
    : m_options(std::move(options)), m_pAbortFlag(m_options.abortFlag) {}

CUdfImageBuilder::~CUdfImageBuilder() = default;

void CUdfImageBuilder::Report(int code) const {
    if (m_options.onStatus)
        m_options.onStatus(code);
    if (m_options.onLog) {
        std::string line = StatusLine(code);
        if (!line.empty())
            m_options.onLog(line);
    }
}

void CUdfImageBuilder::Progress(int percent) {
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    if (m_options.onProgress)
        m_options.onProgress(percent);
}

bool CUdfImageBuilder::Aborted() const { return m_pAbortFlag && m_pAbortFlag->load(std::memory_order_relaxed) == 1; }

void CUdfImageBuilder::Fail(int code) { throw BuildFailure{code}; }

void CUdfImageBuilder::WriteVolumeSequence(CSectorFile& image, std::uint32_t first, std::uint32_t accessType,
                                           std::uint32_t partitionLength, std::uint32_t mirrorLocation) const {
    const std::string& title = m_options.label;
    image.Append(WritePrimaryVolumeDescriptor(first, title));
    image.Append(WriteImplementationUseVolumeDescriptor(first + 1, title));
    image.Append(WritePartitionDescriptor(first + 2, accessType, kPartitionStart, partitionLength));
    image.Append(WriteLogicalVolumeDescriptor(first + 3, title, mirrorLocation));
    image.Append(WriteUnallocatedSpaceDescriptor(first + 4));
    image.Append(WriteTerminatingDescriptor(first + 5));
}

int CUdfImageBuilder::Build(const std::vector<std::string>& folders, const std::string& imagePath,
                            std::uint32_t accessType) {
    m_lastError = 0;
    m_systemError = 0;
    m_lastProgress = -1;
    m_copyIncomplete = false;
    Report(kStatusImageStarts);
    try {
        m_chunk.assign(65536, 0);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    m_tzMinutes = m_options.timeZoneMinutes ? *m_options.timeZoneMinutes : MachineOffsetMinutes();
    const UdfTime buildTime = Now();

    std::string partialPath;
    auto dropPartial = [&] {
        if (!partialPath.empty())
            ::unlink(partialPath.c_str());
        partialPath.clear();
    };

    try {
        CTempFolder temp("oltaric-udf-");
        if (!temp.Ok())
            Fail(kStatusEntryFile);
        const std::string entryPath = temp.Path() + "/Entry.img";

        // Measure the entry file, then build it again knowing where the file data start.
        BuildEntryFile(folders, entryPath, 0, kPartitionStart);
        CSectorFile entry;
        if (!entry.Open(entryPath))
            Fail(kStatusEntryFile);
        const std::uint64_t E = entry.Size() / kSectorSize;
        entry.Close();
        const std::uint64_t d = RoundUp32(E + 1);
        const std::uint64_t f = 320 + d;
        const std::uint64_t D = BuildEntryFile(folders, entryPath, std::uint32_t(f), kPartitionStart);
        if (D == 0)
            Fail(kStatusNoFileEntry);
        if (!entry.Open(entryPath) || entry.Size() != E * kSectorSize)
            Fail(kStatusBlockSize);
        const std::uint64_t M = f + D;
        const std::uint64_t R = RoundUp32(M + 1);
        const std::uint64_t V = R + d;
        if (V + 22 > 0xFFFFFFFFu)
            Fail(kStatusBlockSize);

        // The image grows under a temporary name beside its final one.
        std::filesystem::path target(imagePath);
        std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        std::string pattern = (dir / ("." + target.filename().string() + ".partial-XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = ::mkstemp(name.data());
        if (fd < 0) {
            m_systemError = errno;
            return 1;
        }
        partialPath = name.data();
        CSectorFile image;
        image.Adopt(fd);

        const std::uint32_t partitionLength = std::uint32_t(V - kPartitionStart);
        const std::uint32_t mirrorLocation = std::uint32_t(M - kPartitionStart);
        std::vector<std::uint8_t> buffer(65536);

        image.AppendZeros(16 * std::uint64_t(kSectorSize));
        image.Append(WriteBea01());
        image.Append(WriteNsr03());
        image.Append(WriteTea01());
        image.AppendZeros((32 - 19) * std::uint64_t(kSectorSize));
        WriteVolumeSequence(image, 32, accessType, partitionLength, mirrorLocation);
        image.AppendZeros((64 - 38) * std::uint64_t(kSectorSize));
        image.Append(WriteLogicalVolumeIntegrityDescriptor(64, partitionLength, std::uint32_t(d), m_fileCount,
                                                           m_directoryCount, m_nextUniqueId));
        image.Append(WriteTerminatingDescriptor(65));
        image.AppendZeros((256 - 66) * std::uint64_t(kSectorSize));
        image.Append(WriteAnchorVolumeDescriptorPointer(256, std::uint32_t(V)));
        image.AppendZeros((288 - 257) * std::uint64_t(kSectorSize));
        image.Append(WriteExtendedFileEntry(0, 250, 0, 0, 0, d * kSectorSize, 32, buildTime, buildTime, buildTime,
                                            buildTime));
        image.AppendZeros((320 - 289) * std::uint64_t(kSectorSize));
        image.Append(WriteFileSetDescriptor(0, m_options.label));
        AppendEntryFile(image, entry, buffer);
        image.PadToSectors(32);
        auto requireSectors = [&](std::uint64_t sectors) {
            if (image.Sectors() == sectors && !image.Failed())
                return;
            if (image.Failed())
                m_systemError = image.Errno();
            Fail(kStatusBlockSize);
        };
        requireSectors(f);

        CopyFileData(image, std::uint32_t(f), D);
        if (Aborted()) {
            image.Close();
            dropPartial();
            return 0;
        }
        if (m_copyIncomplete)
            Fail(kStatusBlockSize);
        requireSectors(M);

        image.Append(WriteExtendedFileEntry(mirrorLocation, 251, 0, 0, 0, d * kSectorSize,
                                            std::uint32_t(R - kPartitionStart), buildTime, buildTime, buildTime,
                                            buildTime));
        image.PadToSectors(32);
        requireSectors(R);
        image.Append(WriteFileSetDescriptor(0, m_options.label));
        AppendEntryFile(image, entry, buffer);
        image.PadToSectors(32);
        requireSectors(V);
        WriteVolumeSequence(image, std::uint32_t(V), accessType, partitionLength, mirrorLocation);
        image.AppendZeros(8 * std::uint64_t(kSectorSize));
        for (std::uint32_t i = 0; i < 8; ++i)
            image.Append(WriteAnchorVolumeDescriptorPointer(std::uint32_t(V + 14 + i), std::uint32_t(V)));
        requireSectors(V + 22);
        if (!image.Close(true)) {
            m_systemError = image.Errno();
            Fail(kStatusBlockSize);
        }
        if (std::rename(partialPath.c_str(), imagePath.c_str()) != 0) {
            m_systemError = errno;
            dropPartial();
            return 1;
        }
        partialPath.clear();
        return 0;
    } catch (const BuildFailure& failure) {
        m_lastError = failure.code;
        Report(failure.code);
    } catch (const std::bad_alloc&) {
        // nothing to report: memory ran out
    } catch (const std::exception&) {
        m_lastError = kStatusBlockSize;
        Report(kStatusBlockSize);
    }
    dropPartial();
    return 1;
}

} // namespace udfimage
