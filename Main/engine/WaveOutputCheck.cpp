// Header and size check of finished WAV outputs.
#include "engine/WaveOutputCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// Chunks before "data" (fmt, LIST, fact...) are looked for in the file's first bytes only.
constexpr std::size_t kHeadBytes = 64 * 1024;

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

WaveOutputState CheckHead(const unsigned char* head, std::size_t got, std::uint64_t fileSize) {
    if (got < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return WaveOutputState::NotPlainWave;
    if (std::uint64_t(Le32(head + 4)) + 8 != fileSize)
        return WaveOutputState::Damaged;
    bool haveFormat = false;
    std::uint16_t blockAlign = 0;
    for (std::uint64_t pos = 12; pos + 8 <= got;) {
        const unsigned char* chunk = head + pos;
        const std::uint64_t size = Le32(chunk + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > fileSize)
                return WaveOutputState::Damaged;
            if (body + 16 > got)
                return WaveOutputState::NotPlainWave;
            const unsigned char* f = head + body;
            const std::uint16_t tag = Le16(f);
            if (tag != kFormatPcm && tag != kFormatFloat)
                return WaveOutputState::NotPlainWave;
            const std::uint16_t channels = Le16(f + 2);
            const std::uint32_t rate = Le32(f + 4);
            blockAlign = Le16(f + 12);
            const std::uint16_t bits = Le16(f + 14);
            if (channels == 0 || rate == 0 || bits == 0 || bits % 8 != 0 ||
                blockAlign != std::uint32_t(channels) * (bits / 8u))
                return WaveOutputState::Damaged;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return WaveOutputState::Damaged;
            // The data and its pad byte end the file; a writer that never came back to fill
            // in the size left 0 here.
            const std::uint64_t end = body + size + (size & 1);
            return size % blockAlign == 0 && end == fileSize ? WaveOutputState::Whole
                                                                                  : WaveOutputState::Damaged;
        }
        pos = body + size + (size & 1);
    }
    // Chunks beyond the bytes read are a decoder's to judge; none left means no data chunk.
    return got < fileSize ? WaveOutputState::NotPlainWave : WaveOutputState::Damaged;
}

} // namespace

WaveOutputState CheckWaveOutput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return WaveOutputState::NotPlainWave;
    struct stat st {};
    unsigned char head[kHeadBytes];
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    if (got < 0)
        return WaveOutputState::NotPlainWave;
    return CheckHead(head, std::size_t(got), std::uint64_t(st.st_size));
}
