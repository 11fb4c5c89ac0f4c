// Dialog initialisation-data blocks from arbitrary bytes: what parses is rebuilt record by record
// into the same bytes.
#include "activex/InitData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ax::InitRecord> records;
    std::string error;
    if (!ax::ParseInitData(data, size, records, error))
        return 0;
    std::vector<BYTE> rebuilt;
    for (const auto& r : records) {
        std::vector<BYTE> one = ax::MakeInitRecord(r.controlId, r.stream);
        rebuilt.insert(rebuilt.end(), one.begin(), one.end());
    }
    if (rebuilt.size() > size)
        __builtin_trap();
    for (std::size_t i = 0; i < rebuilt.size(); ++i)
        if (rebuilt[i] != data[i])
            __builtin_trap();
    return 0;
}
