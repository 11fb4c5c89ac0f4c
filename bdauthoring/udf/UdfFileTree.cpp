// The directory tree of the image: the entry file of placeholders resolved breadth-first into
// extended file entries and file identifier descriptors, and the list of files to copy.
#include "ImageStatus.h"
#include "SectorFile.h"
#include "UdfFields.h"
#include "bits/BitReader.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace udfimage {

using namespace fields;

namespace {

constexpr std::uint32_t kSector = CUdfImageBuilder::kSectorSize;
constexpr std::size_t kPlaceholderPathRoom = kSector - 34;
constexpr std::size_t kMaxIdentifierBytes = 255; // the identifier's length is one byte

std::string BaseName(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool IsRealTimeName(const std::string& name) {
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string_view ext = std::string_view(name).substr(dot + 1);
    return ext.starts_with("m2ts") || ext.starts_with("M2TS") || ext.starts_with("M2ts");
}

struct Placeholder {
    std::uint32_t ownBlock = 0, ownUniqueId = 0, parentBlock = 0, parentUniqueId = 0;
    std::string path;
};

struct Child {
    std::string name, path;
    bool isDirectory = false;
    std::size_t offset = 0; // of its identifier in the directory's identifier data
    std::uint32_t uniqueId = 0;
};

std::uint64_t EntryOffset(std::uint32_t metadataBlock) { return std::uint64_t(metadataBlock - 1) * kSector; }

// The names in a folder, read without touching its access time where the system allows it:
// the tree is listed once to measure it and once to write it, and both must see the same times.
bool ListFolder(const std::string& path, std::vector<std::string>& names) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const bool ok = errno == 0;
    ::closedir(d);
    return ok;
}

} // namespace

std::vector<std::uint8_t> CUdfImageBuilder::WriteExtendedFileEntry(
    std::uint32_t tagBlock, std::uint8_t fileType, std::uint32_t permissions, std::uint64_t uniqueId,
    std::uint16_t linkCount, std::uint64_t size, std::uint32_t dataLocation, const UdfTime& modificationTime,
    const UdfTime& creationTime, const UdfTime& accessTime, const UdfTime& attributeTime) {
    const bool shortAds = fileType == 4 || fileType == 250 || fileType == 251;
    const std::uint64_t extents = (size + kMaxExtentBytes - 1) / kMaxExtentBytes;
    if (216 + extents * (shortAds ? 8 : 16) > kSector)
        throw std::length_error("file too large for one extended file entry");
    const std::uint64_t extentBlocks = kMaxExtentBytes / kSector;
    if (extents > 0 && std::uint64_t(dataLocation) + (extents - 1) * extentBlocks > 0xFFFFFFFFu)
        throw std::length_error("file data beyond the 32-bit block range");

    bits::BitWriter w(kSector);
    BeginTag(w, kTagExtendedFileEntry, tagBlock);
    // ICB tag
    w.LE32(0); // prior recorded direct entries
    w.LE16(4); // strategy type
    w.LE16(0); // strategy parameter
    w.LE16(1); // maximum entries
    w.U8(0);
    w.U8(fileType);
    w.Fill(6); // parent ICB location
    w.LE16(shortAds ? 0x20 : 0x21);
    w.LE32(0xFFFFFFFFu); // uid
    w.LE32(0xFFFFFFFFu); // gid
    w.LE32(permissions);
    w.LE16(linkCount);
    w.U8(0);   // record format
    w.U8(0);   // record display attributes
    w.LE32(0); // record length
    w.LE64(size); // information length
    w.LE64(size); // object size
    w.LE64((size + kSector - 1) / kSector);
    Timestamp(w, accessTime);
    Timestamp(w, modificationTime);
    Timestamp(w, creationTime);
    Timestamp(w, attributeTime);
    w.LE32(1);  // checkpoint
    w.LE32(0);  // reserved
    w.Fill(16); // extended attribute ICB
    w.Fill(16); // stream directory ICB
    ImplementationId(w);
    w.LE64(uniqueId);
    w.LE32(0); // length of extended attributes
    std::size_t adLength = w.Reserve(4);
    std::uint64_t left = size;
    for (std::uint64_t k = 0; left > 0; ++k) {
        std::uint32_t len = std::uint32_t(std::min<std::uint64_t>(left, kMaxExtentBytes));
        w.LE32(len);
        w.LE32(std::uint32_t(dataLocation + k * extentBlocks));
        if (!shortAds) {
            w.LE16(0); // partition reference: the physical partition
            w.Fill(6);
        }
        left -= len;
    }
    w.PatchLE(adLength, w.Size() - 216, 4);
    return FinishSector(w);
}

std::size_t CUdfImageBuilder::WriteFileIdentifier(bits::BitWriter& out, std::uint32_t tagBlock,
                                                  std::uint8_t characteristics, std::uint32_t icbBlock,
                                                  std::uint32_t uniqueId, const std::string& name) {
    const std::vector<std::uint8_t> identifier = name.empty() ? std::vector<std::uint8_t>{} : EncodeCs0(name);
    if (identifier.size() > kMaxIdentifierBytes)
        throw std::length_error("file identifier too long");
    const std::size_t at = out.Size();
    BeginTag(out, kTagFileIdentifier, tagBlock);
    out.LE16(1); // file version number
    out.U8(characteristics);
    out.U8(std::uint8_t(identifier.size()));
    out.LE32(kSector); // ICB: length
    out.LE32(icbBlock);
    out.LE16(1);       //   partition reference: the metadata partition
    out.LE16(0);       //   implementation use: flags
    out.LE32(uniqueId);
    out.LE16(0); // length of implementation use
    out.Bytes(identifier);
    while ((out.Size() - at) % 4)
        out.U8(0);
    const std::size_t length = out.Size() - at;
    SealTag(out, at, std::uint16_t(length - 16));
    return length;
}

void CUdfImageBuilder::LinkChildIdentifier(bits::BitWriter& ids, std::size_t offset, std::uint32_t childBlock) const {
    auto crcLength = ids.View(offset + 10, 2);
    std::uint16_t length = std::uint16_t(crcLength[0] | (crcLength[1] << 8));
    ids.PatchLE(offset + 24, childBlock, 4);
    SealTag(ids, offset, length);
}

void CUdfImageBuilder::WritePlaceholder(CSectorFile& entry, const std::string& path, std::uint32_t ownBlock,
                                        std::uint32_t ownUniqueId, std::uint32_t parentBlock,
                                        std::uint32_t parentUniqueId) {
    if (path.size() > kPlaceholderPathRoom)
        Fail(kStatusNameTooLong);
    bits::BitWriter w(kSector);
    w.Text("@@");
    w.LE32(ownBlock);
    w.LE32(ownUniqueId);
    w.LE32(parentBlock);
    w.LE32(parentUniqueId);
    w.Fill(14);
    w.LE16(std::uint16_t(path.size()));
    w.Text(path);
    w.Fill(kSector - w.Size());
    entry.WriteAt(EntryOffset(ownBlock), w.Data());
}

int CUdfImageBuilder::GetEntryInfo(const std::string& path, EntryInfo& info) const {
    info = EntryInfo{};
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return 0;
    if (S_ISDIR(sx.stx_mode))
        info.kind = 4;
    else if (S_ISREG(sx.stx_mode))
        info.kind = IsRealTimeName(BaseName(path)) ? 249 : 5;
    else
        return 0;
    info.size = info.kind == 4 ? 0 : sx.stx_size;
    info.blocks = (info.size + kSector - 1) / kSector;
    info.accessTime = LocalTime(sx.stx_atime.tv_sec);
    info.writeTime = LocalTime(sx.stx_mtime.tv_sec);
    info.creationTime = LocalTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec);
    return info.kind;
}

std::uint64_t CUdfImageBuilder::BuildEntryFile(const std::vector<std::string>& folders, const std::string& entryPath,
                                               std::uint32_t dataStart, std::uint32_t partitionStart) {
    CSectorFile entry;
    if (!entry.Create(entryPath))
        Fail(kStatusEntryFile);
    WritePlaceholder(entry, "PY_ROOT", 1, 0, 1, 0);
    m_nextBlock = 2;
    m_nextUniqueId = 16;
    std::uint64_t dataSectors = ResolvePlaceholders(entry, folders, dataStart, partitionStart);
    if (!entry.Close())
        Fail(kStatusEntryFile);
    return dataSectors;
}

std::uint64_t CUdfImageBuilder::ResolvePlaceholders(CSectorFile& entry, const std::vector<std::string>& folders,
                                                    std::uint32_t dataStart, std::uint32_t partitionStart) {
    m_records.clear();
    m_fileCount = 0;
    m_directoryCount = 0;
    std::uint64_t nextData = dataStart;
    std::uint64_t total = 0;
    // Unresolved placeholders in the order they were appended: the first one in the file
    // is always the oldest, so the tree is numbered breadth-first.
    std::deque<std::uint32_t> pending{1};
    std::vector<std::uint8_t> block(kSector);

    while (!pending.empty()) {
        const std::uint32_t at = pending.front();
        pending.pop_front();
        if (entry.ReadAt(EntryOffset(at), block) != kSector)
            Fail(kStatusEntryFile);
        bits::BitReader r(block);
        Placeholder ph;
        if (r.Text(2) != "@@")
            Fail(kStatusBlockSize);
        ph.ownBlock = r.LE32();
        ph.ownUniqueId = r.LE32();
        ph.parentBlock = r.LE32();
        ph.parentUniqueId = r.LE32();
        r.Skip(14);
        ph.path = r.Text(r.LE16());
        if (!r.ok() || ph.ownBlock != at)
            Fail(kStatusBlockSize);

        const bool isRoot = ph.ownBlock == 1;
        EntryInfo info;
        if (isRoot) {
            info.kind = 255;
            info.accessTime = info.writeTime = info.creationTime = Now();
        } else if (GetEntryInfo(ph.path, info) == 0) {
            Fail(kStatusBlockSize); // vanished since it was listed
        }

        if (info.kind == 4 || info.kind == 255) {
            std::vector<Child> children;
            auto addChild = [&](const std::string& name, const std::string& path) {
                EntryInfo ci;
                int kind = GetEntryInfo(path, ci);
                if (kind == 0)
                    return;
                if (EncodeCs0(name).size() > kMaxIdentifierBytes)
                    Fail(kStatusNameTooLong);
                children.push_back(Child{name, path, kind == 4, 0, 0});
            };
            if (isRoot) {
                for (const auto& folder : folders)
                    addChild(BaseName(folder), folder);
            } else {
                std::vector<std::string> names;
                if (!ListFolder(ph.path, names))
                    Fail(kStatusBlockSize);
                std::sort(names.begin(), names.end());
                for (const auto& name : names)
                    addChild(name, ph.path + "/" + name);
            }

            const std::uint32_t first = m_nextBlock;
            bits::BitWriter ids;
            WriteFileIdentifier(ids, first, 0x0A, ph.parentBlock, ph.parentUniqueId, {});
            std::uint16_t linkCount = 1;
            for (auto& c : children) {
                c.uniqueId = m_nextUniqueId++;
                c.offset = ids.Size();
                WriteFileIdentifier(ids, first + std::uint32_t(c.offset / kSector), c.isDirectory ? 2 : 0, 0,
                                    c.uniqueId, c.name);
                if (c.isDirectory)
                    ++linkCount;
            }
            const std::uint64_t idLength = ids.Size();
            const std::uint32_t idBlocks = std::uint32_t((idLength + kSector - 1) / kSector);
            std::uint32_t nextFree = first + idBlocks;
            for (auto& c : children)
                LinkChildIdentifier(ids, c.offset, nextFree++);
            if (entry.Size() != EntryOffset(first))
                Fail(kStatusBlockSize);
            ids.Align(kSector);
            entry.WriteAt(EntryOffset(first), ids.Data());
            std::uint32_t childBlock = first + idBlocks;
            for (auto& c : children) {
                WritePlaceholder(entry, c.path, childBlock, c.uniqueId, ph.ownBlock, ph.ownUniqueId);
                pending.push_back(childBlock++);
            }
            m_nextBlock = nextFree;
            entry.WriteAt(EntryOffset(ph.ownBlock),
                          WriteExtendedFileEntry(ph.ownBlock, 4, 0x14A5, ph.ownUniqueId, linkCount, idLength, first,
                                                 info.writeTime, info.creationTime, info.accessTime, info.writeTime));
            ++m_directoryCount;
        } else {
            m_records.push_back(CopyRecord{std::uint32_t(nextData), ph.path, info.size});
            entry.WriteAt(EntryOffset(ph.ownBlock),
                          WriteExtendedFileEntry(ph.ownBlock, std::uint8_t(info.kind), 0x1084, ph.ownUniqueId, 1,
                                                 info.size, std::uint32_t(nextData >= partitionStart ? nextData - partitionStart : 0), info.writeTime,
                                                 info.creationTime, info.accessTime, info.writeTime));
            ++m_fileCount;
            nextData += info.blocks;
            total += info.blocks;
        }
        if (entry.Failed())
            Fail(kStatusEntryFile);
    }
    return total;
}

} // namespace udfimage
