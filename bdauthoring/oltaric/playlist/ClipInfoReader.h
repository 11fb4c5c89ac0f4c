// Reads a clip information file written by this library back into a ClipInfoRecord: the
// presentation times (45 kHz, as stored) and the streams of its first program, each in the next
// slot of its kind with stream entry type 1. Used by the playlist writer.
#pragma once

#include "ClipRecords.h"

#include <cstdint>
#include <span>
#include <string>

namespace oltaric {

// "<folder>/BDMV/CLIPINF/%05d.clpi".
std::string ClipInfoPath(const std::string& folder, int clipNumber);

// Parses the bytes of a .clpi; false when they are not a readable clip information file.
bool ParseClipInfo(std::span<const std::uint8_t> bytes, ClipInfoRecord& record);
// Reads and parses the file of `clipNumber`; false when it cannot be opened or parsed.
bool ReadClipInfo(int clipNumber, const std::string& folder, ClipInfoRecord& record);

} // namespace oltaric
