// PcmLayout: the BD LPCM block table, channel orders and the WAV/AIFF header readers.
#include "PcmLayout.h"

#include "bits/BitReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oltaric {

std::array<std::uint8_t, 4> PcmLayout::Header(std::uint32_t bytes) const {
    return {std::uint8_t(bytes >> 8), std::uint8_t(bytes), std::uint8_t((assignment << 4) | samplingCode),
            std::uint8_t(bitsCode << 6)};
}

void PcmLayout::Convert(std::span<std::uint8_t> block) const {
    const std::size_t frame = std::size_t(channels) * std::size_t(bytesPerSample);
    std::array<std::uint8_t, 24> tmp{};
    bool reorder = false;
    for (int k = 0; k < channels; ++k)
        reorder |= order[std::size_t(k)] != k;
    for (std::size_t at = 0; at + frame <= block.size(); at += frame) {
        std::uint8_t* s = block.data() + at;
        if (!bigEndianInput)
            for (int c = 0; c < channels; ++c)
                std::reverse(s + c * bytesPerSample, s + (c + 1) * bytesPerSample);
        if (reorder) {
            std::memcpy(tmp.data(), s, frame);
            for (int k = 0; k < channels; ++k)
                std::memcpy(s + k * bytesPerSample, tmp.data() + order[std::size_t(k)] * bytesPerSample,
                            std::size_t(bytesPerSample));
        }
    }
}

PcmLayout MakePcmLayout(std::uint32_t rate, int channels, int bits, std::uint32_t mask, bool bigEndianInput) {
    PcmLayout l;
    l.rate = rate;
    l.channels = channels;
    l.bits = bits;
    l.bigEndianInput = bigEndianInput;
    l.samplingCode = rate == 48000 ? 1 : rate == 96000 ? 4 : rate == 192000 ? 5 : 0;
    l.bitsCode = bits == 16 ? 1 : bits == 20 ? 2 : bits == 24 ? 3 : 0;
    l.bytesPerSample = bits == 16 ? 2 : 3;
    switch (channels) {
    case 2: l.assignment = 3; break;
    case 4: l.assignment = (mask == 0x107) ? 6 : 7; break; // L R C S, else L R Ls Rs
    case 6:
        l.assignment = 9;
        l.order = {0, 1, 2, 4, 5, 3, 6, 7};
        break;
    case 8:
        l.assignment = 11;
        l.order = {0, 1, 2, 6, 4, 5, 7, 3};
        break;
    default: l.assignment = 0; break;
    }
    if (l.samplingCode == 0 || l.bitsCode == 0 || l.assignment == 0 || (rate == 192000 && channels == 8))
        return l;
    l.blockBytes = 240 * (rate / 48000) * std::uint32_t(channels) * std::uint32_t(l.bytesPerSample);
    l.ok = true;
    return l;
}

PcmInput ReadWavHeader(std::span<const std::uint8_t> head) {
    PcmInput in;
    bits::BitReader r(head);
    if (r.Text(4) != "RIFF")
        return in;
    r.Skip(4);
    if (r.Text(4) != "WAVE")
        return in;
    std::uint32_t rate = 0, mask = 0;
    int channels = 0, bits = 0;
    bool fmt = false;
    while (r.ok() && r.Remaining() >= 8) {
        std::string id = r.Text(4);
        std::uint32_t size = r.LE32();
        std::size_t start = r.Position();
        if (id == "fmt ") {
            std::uint16_t tag = r.LE16();
            channels = r.LE16();
            rate = r.LE32();
            r.Skip(6);
            bits = r.LE16();
            if (tag == 0xFFFE && size >= 40) {
                r.Skip(4);
                mask = r.LE32();
            }
            fmt = r.ok() && (tag == 1 || tag == 0xFFFE);
        } else if (id == "data") {
            if (!fmt)
                return in;
            in.dataOffset = start;
            in.dataSize = size;
            in.found = true;
            in.layout = MakePcmLayout(rate, channels, bits, mask, false);
            return in;
        }
        std::size_t next = start + size + (size & 1);
        if (next > head.size())
            break;
        r.Seek(next);
    }
    return in;
}

PcmInput ReadAiffHeader(std::span<const std::uint8_t> head) {
    PcmInput in;
    bits::BitReader r(head);
    if (r.Text(4) != "FORM")
        return in;
    r.Skip(4);
    std::string form = r.Text(4);
    if (form != "AIFF")
        return in;
    std::uint32_t rate = 0;
    int channels = 0, bits = 0;
    bool comm = false;
    while (r.ok() && r.Remaining() >= 8) {
        std::string id = r.Text(4);
        std::uint32_t size = r.U32();
        std::size_t start = r.Position();
        if (id == "COMM") {
            channels = r.U16();
            r.Skip(4);
            bits = r.U16();
            int exponent = int(r.U16() & 0x7FFF) - 16383;
            std::uint64_t mantissa = r.U64();
            if (r.ok() && exponent >= 0 && exponent < 64)
                rate = std::uint32_t(mantissa >> (63 - exponent));
            comm = r.ok();
        } else if (id == "SSND") {
            if (!comm)
                return in;
            std::uint32_t offset = r.U32();
            r.Skip(4);
            in.dataOffset = start + 8 + offset;
            in.dataSize = size >= 8 + offset ? size - 8 - offset : 0;
            in.found = r.ok();
            in.layout = MakePcmLayout(rate, channels, bits, 0, true);
            return in;
        }
        std::size_t next = start + size + (size & 1);
        if (next > head.size())
            break;
        r.Seek(next);
    }
    return in;
}

} // namespace oltaric
