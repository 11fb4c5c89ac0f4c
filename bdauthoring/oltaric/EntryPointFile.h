// The .EP side file of a clip ("<BDFolder>/<clip>.EP"): one kind byte, then the 90 kHz time
// stamps of the clip's entry points as little-endian 32-bit values, no count. The chapter-mark
// step reads it and deletes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oltaric {

// "<folder>/%05d.EP".
std::string EntryPointFilePath(const std::string& folder, int clipNumber);
// Writes the kind byte and `count` values of `pts`; false when the file cannot be written.
bool WriteEntryPointFile(const std::string& path, std::uint8_t kind, const std::uint32_t* pts, std::uint32_t count);
// Reads values until fewer than 4 bytes remain or 180,000 were read; false when it cannot be opened.
bool ReadEntryPointFile(const std::string& path, std::uint8_t& kind, std::vector<std::uint32_t>& pts);

} // namespace oltaric
