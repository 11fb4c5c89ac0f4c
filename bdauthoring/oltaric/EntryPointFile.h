// The .EP side file of a clip ("<BDFolder>/<clip>.EP"): one kind byte, then the 90 kHz time
// stamps of the clip's entry points as little-endian 32-bit values, no count. The chapter-mark
// step reads it and deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace oltaric {

// "<folder>/%05d.EP".
std::string EntryPointFilePath(const std::string& folder, int clipNumber);
// Writes the kind byte and `count` values of `pts`; false when the file cannot be written.
bool WriteEntryPointFile(const std::string& path, std::uint8_t kind, const std::uint32_t* pts, std::uint32_t count);
// The largest .EP file: the kind byte and the most entry points a clip holds.
std::size_t MaxEntryPointFileSize();
// Takes the kind byte (0 when `bytes` is empty) and values until fewer than 4 bytes remain or
// 180,000 were taken; what follows is ignored.
void ParseEntryPoints(std::span<const std::uint8_t> bytes, std::uint8_t& kind, std::vector<std::uint32_t>& pts);
// Reads at most MaxEntryPointFileSize() bytes and parses them; false when it cannot be opened.
bool ReadEntryPointFile(const std::string& path, std::uint8_t& kind, std::vector<std::uint32_t>& pts);

} // namespace oltaric
