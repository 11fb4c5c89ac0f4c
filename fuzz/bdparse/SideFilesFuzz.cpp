// bd_side_files_fuzz: arbitrary bytes as an audio elementary stream's first bytes (the AC-3,
// E-AC-3, DTS, LPCM, WAV and AIFF probes) and as an intermediate packet file the clip merge reads
// back (both record layouts) and as the .EP entry-point file the chapter marks read back. The file lives in memory (memfd), so nothing touches the disk.
#include "ClipRecords.h"
#include "EntryPointFile.h"
#include "mux/AudioProbe.h"
#include "mux/IntermediatePacketReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using namespace oltaric;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClipProgramInfo info{};
    ProbeAudioFormat(std::span<const std::uint8_t>(data, size), info);

    static const int fd = memfd_create("bd-side-file", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    std::uint8_t kind = 0;
    std::vector<std::uint32_t> entries;
    ReadEntryPointFile(path, kind, entries);
    if (entries.size() > MAX_EP_FINE)
        __builtin_trap();
    IntermediatePacketReader reader;
    if (reader.Open(path)) {
        std::array<std::uint8_t, TS_PACKET_SIZE> packet{};
        std::uint64_t time = 0;
        while (reader.Next(packet, time)) {
        }
    }
    return 0;
}
