// Volume-level descriptors of the image: volume recognition, the volume descriptor sequence,
// integrity, anchors and the file set descriptor; CRC and timestamps.
#include "UdfFields.h"

#include <cstdio>
#include <ctime>

namespace udfimage {

using namespace fields;

namespace {

std::vector<std::uint8_t> VolumeStructure(std::string_view id) {
    bits::BitWriter w(CUdfImageBuilder::kSectorSize);
    w.U8(0);
    w.Text(id, 5);
    w.U8(1);
    w.Fill(CUdfImageBuilder::kSectorSize - w.Size());
    return w.Take();
}

const std::array<std::uint16_t, 256>& CrcTable() {
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned crc = i << 8;
            for (int b = 0; b < 8; ++b)
                crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
            t[i] = std::uint16_t(crc);
        }
        return t;
    }();
    return table;
}

} // namespace

std::uint16_t CUdfImageBuilder::ComputeCrc(const std::uint8_t* buffer, std::size_t start, std::size_t length) {
    const auto& table = CrcTable();
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
        crc = std::uint16_t((crc << 8) ^ table[((crc >> 8) ^ buffer[start + i]) & 0xFF]);
    return crc;
}

std::array<std::uint8_t, 12> CUdfImageBuilder::MakeTimestamp(const UdfTime& t) {
    bits::BitWriter w(12);
    w.LE16(std::uint16_t(0x1000 | (unsigned(t.tzMinutes) & 0x0FFF)));
    w.LE16(std::uint16_t(t.year));
    w.U8(std::uint8_t(t.month));
    w.U8(std::uint8_t(t.day));
    w.U8(std::uint8_t(t.hour));
    w.U8(std::uint8_t(t.minute));
    w.U8(std::uint8_t(t.second));
    w.Fill(3);
    std::array<std::uint8_t, 12> out{};
    std::copy(w.Data().begin(), w.Data().end(), out.begin());
    return out;
}

UdfTime CUdfImageBuilder::LocalTime(std::int64_t utcSeconds) const {
    std::time_t local = std::time_t(utcSeconds + std::int64_t(m_tzMinutes) * 60);
    std::tm tm{};
    UdfTime t;
    t.tzMinutes = m_tzMinutes;
    if (!gmtime_r(&local, &tm))
        return t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

UdfTime CUdfImageBuilder::Now() const {
    return LocalTime(m_options.clock ? m_options.clock() : std::int64_t(std::time(nullptr)));
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteBea01() const { return VolumeStructure("BEA01"); }
std::vector<std::uint8_t> CUdfImageBuilder::WriteNsr03() const { return VolumeStructure("NSR03"); }
std::vector<std::uint8_t> CUdfImageBuilder::WriteTea01() const { return VolumeStructure("TEA01"); }

std::vector<std::uint8_t> CUdfImageBuilder::WritePrimaryVolumeDescriptor(std::uint32_t sector,
                                                                         const std::string& title) const {
    UdfTime now = Now();
    // Volume set identifier: the packed local time in lowercase hex, then the title.
    std::uint32_t packed = (std::uint32_t((now.year - 60) & 0x7F) << 25) | (std::uint32_t(now.month & 0xF) << 21) |
                           (std::uint32_t(now.day & 0x1F) << 16) | (std::uint32_t(now.hour & 0x1F) << 11) |
                           (std::uint32_t(now.minute & 0x3F) << 5) | std::uint32_t((now.second / 2) & 0x1F);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(packed));

    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagPrimaryVolume, sector);
    w.LE32(1); // volume descriptor sequence number
    w.LE32(0); // primary volume descriptor number
    Dstring(w, title, 32);
    w.LE16(1); // volume sequence number
    w.LE16(1); // maximum volume sequence number
    w.LE16(2); // interchange level
    w.LE16(2); // maximum interchange level
    w.LE32(1); // character set list
    w.LE32(1); // maximum character set list
    Dstring(w, std::string(hex) + title, 128);
    Charspec(w); // descriptor character set
    Charspec(w); // explanatory character set
    w.Fill(8);   // volume abstract
    w.Fill(8);   // volume copyright notice
    EntityId(w, kImplementationId, {}); // application identifier
    Timestamp(w, now);
    ImplementationId(w);
    w.Text("IMPLEMENTATION_USE", 64);
    w.LE32(0); // predecessor volume descriptor sequence location
    w.LE16(0); // flags
    w.Fill(22);
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteImplementationUseVolumeDescriptor(std::uint32_t sector,
                                                                                   const std::string& title) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagImplementationUse, sector);
    w.LE32(2);
    EntityId(w, "*UDF LV Info", {0x50, 0x02, 0x05});
    Charspec(w);
    Dstring(w, title, 128);
    w.Fill(36 * 3); // LV info 1-3
    ImplementationId(w);
    w.Fill(128);
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WritePartitionDescriptor(std::uint32_t sector, std::uint32_t accessType,
                                                                     std::uint32_t start, std::uint32_t length) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagPartition, sector);
    w.LE32(3);
    w.LE16(1); // partition flags: allocated
    w.LE16(0); // partition number
    EntityId(w, "+NSR03", {});
    w.Fill(128); // partition contents use
    w.LE32(accessType);
    w.LE32(start);
    w.LE32(length);
    ImplementationId(w);
    w.Fill(128); // implementation use
    w.Fill(156); // reserved
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteLogicalVolumeDescriptor(std::uint32_t sector, const std::string& title,
                                                                         std::uint32_t mirrorLocation) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagLogicalVolume, sector);
    w.LE32(4);
    Charspec(w);
    Dstring(w, title, 128);
    w.LE32(kSectorSize);
    DomainId(w);
    // Contents use: long allocation descriptor of the file set descriptor (metadata block 0).
    w.LE32(kSectorSize);
    w.LE32(0);
    w.LE16(1);
    w.Fill(6);
    w.LE32(70); // map table length
    w.LE32(2);  // number of partition maps
    ImplementationId(w);
    w.Fill(128);       // implementation use
    w.LE32(8192);      // integrity sequence extent: length
    w.LE32(64);        //   location
    // Type 1 map: the physical partition.
    w.U8(1);
    w.U8(6);
    w.LE16(1);
    w.LE16(0);
    // Type 2 map: the metadata partition.
    w.U8(2);
    w.U8(64);
    w.Fill(2);
    EntityId(w, "*UDF Metadata Partition", {0x50, 0x02});
    w.LE16(1);              // volume sequence number
    w.LE16(0);              // partition number
    w.LE32(0);              // metadata file location
    w.LE32(mirrorLocation); // metadata mirror file location
    w.LE32(0xFFFFFFFFu);    // no metadata bitmap file
    w.LE32(32);             // allocation unit size
    w.LE16(32);             // alignment unit size
    w.U8(1);                // flags: duplicated
    w.Fill(5);
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteUnallocatedSpaceDescriptor(std::uint32_t sector) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagUnallocatedSpace, sector);
    w.LE32(5);
    w.LE32(0);
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteTerminatingDescriptor(std::uint32_t sector) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagTerminating, sector);
    w.Fill(496);
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteLogicalVolumeIntegrityDescriptor(
    std::uint32_t sector, std::uint32_t partitionLength, std::uint32_t metadataLength, std::uint32_t fileCount,
    std::uint32_t directoryCount, std::uint64_t nextUniqueId) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagIntegrity, sector);
    Timestamp(w, Now());
    w.LE32(1);  // integrity type: close
    w.Fill(8);  // next integrity extent
    w.LE64(nextUniqueId);
    w.Fill(24);
    w.LE32(2);  // number of partitions
    w.LE32(46); // length of implementation use
    w.LE32(0);  // free space: physical partition
    w.LE32(0);  //   metadata partition
    w.LE32(partitionLength);
    w.LE32(metadataLength);
    ImplementationId(w);
    w.LE32(fileCount);
    w.LE32(directoryCount);
    w.LE16(0x0250); // minimum UDF read revision
    w.LE16(0x0250); // minimum UDF write revision
    w.LE16(0x0250); // maximum UDF write revision
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteAnchorVolumeDescriptorPointer(std::uint32_t sector,
                                                                               std::uint32_t reserveLocation) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagAnchor, sector);
    w.LE32(32768);
    w.LE32(32);
    w.LE32(32768);
    w.LE32(reserveLocation);
    w.Fill(480);
    return FinishSector(w);
}

std::vector<std::uint8_t> CUdfImageBuilder::WriteFileSetDescriptor(std::uint32_t block, const std::string& title) const {
    bits::BitWriter w(kSectorSize);
    BeginTag(w, kTagFileSet, block);
    Timestamp(w, Now());
    w.LE16(3); // interchange level
    w.LE16(3); // maximum interchange level
    w.LE32(1); // character set list
    w.LE32(1); // maximum character set list
    w.LE32(0); // file set number
    w.LE32(0); // file set descriptor number
    Charspec(w);
    Dstring(w, title, 128);
    Charspec(w);
    Dstring(w, title, 32);
    w.Fill(32); // copyright file identifier
    w.Fill(32); // abstract file identifier
    // Root directory ICB: metadata block 1.
    w.LE32(kSectorSize);
    w.LE32(1);
    w.LE16(1);
    w.Fill(6);
    DomainId(w);
    w.Fill(16); // next extent
    w.Fill(16); // system stream directory ICB
    w.Fill(32); // reserved
    return FinishSector(w);
}

} // namespace udfimage
