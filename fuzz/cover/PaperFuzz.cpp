// Fuzz target: any bytes as a saved paper preset value; only 44 bytes are a record, and a
// record writes back the same bytes.
#include "PaperSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = kelvory::CPaperSettings::FromBytes(data, size);
    if (record.has_value() != (size == kelvory::CPaperSettings::kBytes))
        std::abort();
    if (record && std::memcmp(record->ToBytes().data(), data, size) != 0)
        std::abort();
    return 0;
}
