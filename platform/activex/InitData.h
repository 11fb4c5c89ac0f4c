// Initialisation data of a dialog template: per control a record of control id (16 bits), message
// 0x0376 (16 bits), byte length (32 bits) and the data, which is a 32-bit zero that the hosting
// framework consumes followed by the control's property stream.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ax {

constexpr uint16_t kInitDataMessage = 0x0376;

struct InitRecord {
    uint16_t controlId = 0;
    std::vector<BYTE> stream; // the property stream, after the 32-bit zero
};

// Parses a block of records; false with a reason for a record that runs beyond the block, a
// message other than 0x0376, or data without its leading zero. A block ends at a record of
// control id 0 or at its last byte.
bool ParseInitData(const BYTE* data, std::size_t size, std::vector<InitRecord>& records, std::string& error);
// One record for a control's property stream.
std::vector<BYTE> MakeInitRecord(uint16_t controlId, const std::vector<BYTE>& stream);

} // namespace ax
