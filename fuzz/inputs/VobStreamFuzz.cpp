// vobstream_fuzz: the VOB file-set reader over arbitrary bytes. The input's head chooses up to
// eight sector ranges and eight reads (position and length); the rest is the VOB file, kept in
// a memfd and opened by its /proc/self/fd path. Every read through either interface must stay
// inside the buffer and report only what the stream holds.
#include "VobStream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint32_t Take(std::size_t bytes) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < bytes && size > 0; ++i, ++data, --size)
            v |= std::uint32_t(*data) << (8 * i);
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const std::uint32_t head = in.Take(1);
    const unsigned rangeCount = head & 7, readCount = (head >> 3) & 7;
    std::vector<std::int32_t> ranges;
    for (unsigned i = 0; i < rangeCount * 2; ++i)
        ranges.push_back(std::int32_t(in.Take(2)) - 16); // small sector numbers, some negative
    struct Op {
        std::int64_t position;
        long length;
    };
    std::vector<Op> reads;
    for (unsigned i = 0; i < readCount; ++i) {
        std::int64_t position = std::int64_t(in.Take(4)) - 4096;
        long length = long(in.Take(2)) - 8;
        reads.push_back({position, length});
    }

    static const int fd = memfd_create("VTS_01_1.VOB", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, in.data, in.size, 0) != ssize_t(in.size))
        return 0;
    readers::CVobStream stream;
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) // before opening: kept unchecked
        stream.AddRange(ranges[i], ranges[i + 1]);
    if (!stream.Open("/proc/self/fd/" + std::to_string(fd)))
        return 0;
    const std::uint64_t total = stream.StreamSize();
    if (ranges.empty() && total != in.size)
        __builtin_trap();
    std::vector<BYTE> buffer;
    for (const Op& op : reads) {
        const long length = op.length < 0 ? 0 : op.length;
        buffer.assign(std::size_t(length) + 16, 0xA5);
        LONG got = 0;
        if (stream.Read(op.position, LONG(length), buffer.data(), &got) == S_OK || got != 0)
            if (got < 0 || got > length)
                __builtin_trap();
        if (stream.SetPointer(op.position) == S_OK)
            stream.Read(buffer.data(), length);
        for (std::size_t i = std::size_t(length); i < buffer.size(); ++i)
            if (buffer[i] != 0xA5)
                __builtin_trap();
    }
    stream.ClearRanges();
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) // after opening: checked against the set
        stream.AddRange(ranges[i], ranges[i + 1]);
    if (stream.StreamSize() > stream.FileSetSize())
        __builtin_trap();
    LONGLONG all = 0, available = 0;
    stream.Size(&all, &available);
    return 0;
}
