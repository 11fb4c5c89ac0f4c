// Fuzz target: the disc-information file (New.xml) the cover designer imports.
#include "DiscInfoReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    CDiscInfoReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
