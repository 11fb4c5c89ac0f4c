// RIFF/WAVE chunk walk for the audio CD engine.
#include "WavLayout.h"

#include "EngineText.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace discengines {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

} // namespace

std::optional<WavLayout> ParseWavLayout(const ReadAtFn& read, std::uint64_t fileSize, std::string& reason) {
    unsigned char riff[12];
    if (fileSize < 12 || !read(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        reason = "no es un archivo WAV";
        return std::nullopt;
    }
    WavLayout layout;
    bool haveFormat = false;
    std::uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char header[8];
        if (!read(pos, header, 8))
            break;
        const std::uint64_t size = Le32(header + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || body + 16 > fileSize || !read(body, fmt, 16)) {
                reason = "el bloque fmt está dañado";
                return std::nullopt;
            }
            layout.formatTag = Le16(fmt);
            layout.channels = Le16(fmt + 2);
            layout.samplesPerSecond = Le32(fmt + 4);
            layout.blockAlign = Le16(fmt + 12);
            layout.bitsPerSample = Le16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) {
                reason = "falta el bloque fmt";
                return std::nullopt;
            }
            layout.dataOffset = body;
            // A writer that never came back to fill in the size leaves 0 or 0xFFFFFFFF: the
            // PCM then runs to the end of the file. Either way it stops there.
            const std::uint64_t left = fileSize - body;
            layout.dataSize = (size == 0 || size == 0xFFFFFFFFu || size > left) ? left : size;
            return layout;
        }
        pos = body + size + (size & 1);
    }
    reason = haveFormat ? "falta el bloque data" : "falta el bloque fmt";
    return std::nullopt;
}

std::optional<WavLayout> ReadWavLayout(const std::string& path, std::string& reason) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        reason = text::SystemReason(errno);
        return std::nullopt;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        reason = text::SystemReason(errno);
        return std::nullopt;
    }
    const long end = std::ftell(file.get());
    if (end < 0) {
        reason = text::SystemReason(errno);
        return std::nullopt;
    }
    auto readAt = [&](std::uint64_t offset, void* out, std::size_t size) {
        return fseeko(file.get(), off_t(offset), SEEK_SET) == 0 && std::fread(out, 1, size, file.get()) == size;
    };
    return ParseWavLayout(readAt, std::uint64_t(end), reason);
}

bool IsCdAudio(const WavLayout& layout) {
    return layout.formatTag == 1 && layout.channels == 2 && layout.samplesPerSecond == 44100 &&
           layout.bitsPerSample == 16 && layout.blockAlign == 4;
}

} // namespace discengines
