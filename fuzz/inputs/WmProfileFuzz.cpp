// Fuzz target: a profile in the Windows Media runtime's XML profile format.
#include "WmProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    codecs::WmProfileStreams streams;
    codecs::ParseWmProfile(std::string(reinterpret_cast<const char*>(data), size), &streams);
    return 0;
}
