// CUdfImageBuilder: writes a folder tree (BDMV, CERTIFICATE) as one UDF 2.50 disc image with a
// metadata partition and its mirror, 2,048-byte sectors.
//
// Threads: one builder runs on one thread (the caller's or the authoring worker); only the abort
// flag is shared, read with an atomic load between copy chunks. The reporting hooks run on the
// builder's thread. No locks.
// Ownership: the builder owns its private temporary folder (entry file), removed at every end,
// and the temporary image in the target folder, renamed to the image path only when complete
// and removed otherwise.
//
// Sector plan (E entry-file blocks, d = roundup32(E + 1), f = 320 + d, D data sectors):
//   0-15 zero, 16-18 BEA01 NSR03 TEA01, 32-37 main volume descriptor sequence, 64 integrity,
//   65 terminator, 256 anchor, 288 metadata file entry (partition block 0), 320 file set
//   descriptor (metadata block 0), 321.. entry file, f.. file data, M = f + D mirror file entry,
//   R = roundup32(M + 1) mirror content, V = R + d reserve sequence, V+14..V+21 anchors.
#pragma once

#include "UdfImageOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bits {
class BitWriter;
}

namespace udfimage {

class CSectorFile;

// A 12-byte UDF timestamp before packing: local time and its offset in minutes east of UTC.
struct UdfTime {
    int tzMinutes = 0;
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class CUdfImageBuilder {
public:
    static constexpr std::uint32_t kSectorSize = 2048;
    static constexpr std::uint32_t kPartitionStart = 288;
    static constexpr std::uint32_t kMaxExtentBytes = 0x3FFF0000; // 524,256 sectors

    explicit CUdfImageBuilder(UdfImageOptions options = {});
    ~CUdfImageBuilder();
    CUdfImageBuilder(const CUdfImageBuilder&) = delete;
    CUdfImageBuilder& operator=(const CUdfImageBuilder&) = delete;

    // Builds the image of `folders` (each becomes a child of the root; a missing one is
    // skipped). Returns 0 when the image was written or the build was cancelled, 1 on failure.
    int Build(const std::vector<std::string>& folders, const std::string& imagePath,
              std::uint32_t accessType);
    // The failure code of the last Build (8092, 8094, 8096, 8098), 0 if none.
    int LastError() const { return m_lastError; }
    // errno of a failed image creation, write or rename (0 if none).
    int SystemError() const { return m_systemError; }
    std::uint32_t FileCount() const { return m_fileCount; }
    std::uint32_t DirectoryCount() const { return m_directoryCount; }

    // --- descriptor writers: each returns one zero-filled 2,048-byte sector ---
    std::vector<std::uint8_t> WriteBea01() const;
    std::vector<std::uint8_t> WriteNsr03() const;
    std::vector<std::uint8_t> WriteTea01() const;
    std::vector<std::uint8_t> WritePrimaryVolumeDescriptor(std::uint32_t sector, const std::string& title) const;
    std::vector<std::uint8_t> WriteImplementationUseVolumeDescriptor(std::uint32_t sector, const std::string& title) const;
    std::vector<std::uint8_t> WritePartitionDescriptor(std::uint32_t sector, std::uint32_t accessType,
                                                       std::uint32_t start, std::uint32_t length) const;
    std::vector<std::uint8_t> WriteLogicalVolumeDescriptor(std::uint32_t sector, const std::string& title,
                                                           std::uint32_t mirrorLocation) const;
    std::vector<std::uint8_t> WriteUnallocatedSpaceDescriptor(std::uint32_t sector) const;
    std::vector<std::uint8_t> WriteTerminatingDescriptor(std::uint32_t sector) const;
    std::vector<std::uint8_t> WriteLogicalVolumeIntegrityDescriptor(std::uint32_t sector, std::uint32_t partitionLength,
                                                                    std::uint32_t metadataLength, std::uint32_t fileCount,
                                                                    std::uint32_t directoryCount,
                                                                    std::uint64_t nextUniqueId) const;
    std::vector<std::uint8_t> WriteAnchorVolumeDescriptorPointer(std::uint32_t sector, std::uint32_t reserveLocation) const;
    std::vector<std::uint8_t> WriteFileSetDescriptor(std::uint32_t block, const std::string& title) const;
    // Extended file entry; short allocation descriptors for directories and the metadata files,
    // long ones (physical partition) for files. Sizes above 0x3FFF0000 bytes get several extents.
    static std::vector<std::uint8_t> WriteExtendedFileEntry(std::uint32_t tagBlock, std::uint8_t fileType,
                                                            std::uint32_t permissions, std::uint64_t uniqueId,
                                                            std::uint16_t linkCount, std::uint64_t size,
                                                            std::uint32_t dataLocation, const UdfTime& modificationTime,
                                                            const UdfTime& creationTime, const UdfTime& accessTime,
                                                            const UdfTime& attributeTime);
    // Appends one file identifier descriptor to `out` (ICB block 0 until linked); returns its length.
    // `name` is UTF-8 (empty for the parent entry); it is written in OSTA compressed Unicode.
    static std::size_t WriteFileIdentifier(bits::BitWriter& out, std::uint32_t tagBlock, std::uint8_t characteristics,
                                           std::uint32_t icbBlock, std::uint32_t uniqueId, const std::string& name);

    // CRC-CCITT (0x1021, initial 0, no final XOR, most significant bit first).
    static std::uint16_t ComputeCrc(const std::uint8_t* buffer, std::size_t start, std::size_t length);
    static std::array<std::uint8_t, 12> MakeTimestamp(const UdfTime& localTime);
    // Local time of a UTC moment under this build's time-zone offset.
    UdfTime LocalTime(std::int64_t utcSeconds) const;
    UdfTime Now() const;

private:
    // What the file system says about one path.
    struct EntryInfo {
        int kind = 0; // 255 root, 4 directory, 5 file, 249 real-time file, 0 missing
        std::uint64_t size = 0;
        std::uint64_t blocks = 0;
        UdfTime accessTime, writeTime, creationTime;
    };
    // One file to copy: its first image sector, path and size when the tree was built.
    struct CopyRecord {
        std::uint32_t sector = 0;
        std::string path;
        std::uint64_t size = 0;
    };

    void Report(int code) const;
    void Progress(int percent);
    bool Aborted() const;
    [[noreturn]] void Fail(int code);

    std::uint64_t BuildEntryFile(const std::vector<std::string>& folders, const std::string& entryPath,
                                 std::uint32_t dataStart, std::uint32_t partitionStart);
    std::uint64_t ResolvePlaceholders(CSectorFile& entry, const std::vector<std::string>& folders,
                                      std::uint32_t dataStart, std::uint32_t partitionStart);
    void WritePlaceholder(CSectorFile& entry, const std::string& path, std::uint32_t ownBlock,
                          std::uint32_t ownUniqueId, std::uint32_t parentBlock, std::uint32_t parentUniqueId);
    int GetEntryInfo(const std::string& path, EntryInfo& info) const;
    void LinkChildIdentifier(bits::BitWriter& ids, std::size_t offset, std::uint32_t childBlock) const;
    std::uint64_t CopyFileData(CSectorFile& image, std::uint32_t firstDataSector, std::uint64_t totalSectors);
    void WriteVolumeSequence(CSectorFile& image, std::uint32_t first, std::uint32_t accessType,
                             std::uint32_t partitionLength, std::uint32_t mirrorLocation) const;

    UdfImageOptions m_options;
    const std::atomic<int>* m_pAbortFlag = nullptr;
    int m_tzMinutes = 0;
    int m_lastError = 0;
    int m_lastProgress = -1;
    bool m_copyIncomplete = false;
    int m_systemError = 0;
    // Tree counters.
    std::uint32_t m_nextBlock = 0;
    std::uint32_t m_nextUniqueId = 0;
    std::uint32_t m_fileCount = 0;
    std::uint32_t m_directoryCount = 0;
    std::vector<CopyRecord> m_records; // the files to copy, in data order
    std::vector<std::uint8_t> m_chunk; // the copy buffer
};

} // namespace udfimage
