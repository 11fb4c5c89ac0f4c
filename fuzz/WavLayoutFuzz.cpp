// Fuzz target: a WAV file handed to the audio CD engine. The chunk walk must never read outside
// the file, and a layout it accepts lies wholly inside the file.
#include "WavLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = [&](std::uint64_t offset, void* out, std::size_t n) {
        if (offset > size || n > size - offset)
            __builtin_trap(); // the walk asked past the end of the file
        std::memcpy(out, data + offset, n);
        return true;
    };
    std::string reason;
    if (auto layout = discengines::ParseWavLayout(read, size, reason)) {
        if (layout->dataOffset > size || layout->dataSize > size - layout->dataOffset)
            __builtin_trap();
    } else if (reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
