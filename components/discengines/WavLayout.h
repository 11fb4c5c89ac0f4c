// Where the PCM of a WAV file lies and what it is: the RIFF/WAVE chunks are walked through a
// reader of the file, every chunk bounded by the file's length, so a damaged or hostile header is
// refused instead of read past.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace discengines {

struct WavLayout {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;
    std::uint64_t dataOffset = 0; // first PCM byte
    std::uint64_t dataSize = 0;   // PCM bytes, never past the file's end
};

// Reads `size` bytes at `offset` into `out`; false when they cannot all be read.
using ReadAtFn = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

// The layout of a WAV file of `fileSize` bytes; nullopt with `reason` ("no es un archivo WAV",
// "falta el bloque fmt", ...) when it is not a readable WAV file.
std::optional<WavLayout> ParseWavLayout(const ReadAtFn& read, std::uint64_t fileSize, std::string& reason);

// The same for a file on disc; the reason also covers a file that cannot be opened.
std::optional<WavLayout> ReadWavLayout(const std::string& path, std::string& reason);

// 44,100 Hz, 16-bit, 2-channel linear PCM: what an audio CD holds.
bool IsCdAudio(const WavLayout& layout);

} // namespace discengines
