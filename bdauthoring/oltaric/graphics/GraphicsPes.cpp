// PES framing of graphics segments and their cutting into transport packets.
#include "GraphicsPes.h"

#include "SourcePacket.h"

#include <algorithm>

namespace oltaric {

std::vector<std::uint8_t> PesPacket(std::uint8_t streamId, std::span<const std::uint8_t> payload, std::uint32_t pts,
                                    std::optional<std::uint32_t> dts) {
    const std::size_t headerData = dts ? 10 : 5;
    const std::size_t length = 3 + headerData + payload.size();
    std::vector<std::uint8_t> pes(6 + length);
    const std::uint8_t head[] = {0x00, 0x00, 0x01, streamId, std::uint8_t(length >> 8), std::uint8_t(length), 0x84,
                                 std::uint8_t(dts ? 0xC0 : 0x80), std::uint8_t(headerData)};
    std::copy(std::begin(head), std::end(head), pes.begin());
    WritePesTimeStamp(pts, std::span<std::uint8_t, 5>(pes.data() + 9, 5), dts ? 1 : 3);
    if (dts)
        WritePesTimeStamp(*dts, std::span<std::uint8_t, 5>(pes.data() + 14, 5), 2);
    std::copy(payload.begin(), payload.end(), pes.begin() + std::ptrdiff_t(9 + headerData));
    return pes;
}

std::vector<std::uint8_t> PrivateStream2Packet(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> pes(6 + payload.size());
    const std::uint8_t head[] = {0x00, 0x00, 0x01, kPrivateStream2, std::uint8_t(payload.size() >> 8),
                                 std::uint8_t(payload.size())};
    std::copy(std::begin(head), std::end(head), pes.begin());
    std::copy(payload.begin(), payload.end(), pes.begin() + 6);
    return pes;
}

std::vector<std::uint8_t> SegmentPes(std::uint8_t streamId, std::uint8_t type, std::span<const std::uint8_t> data,
                                     std::uint32_t pts, std::optional<std::uint32_t> dts) {
    std::vector<std::uint8_t> segment;
    segment.reserve(3 + data.size());
    segment.push_back(type);
    segment.push_back(std::uint8_t(data.size() >> 8));
    segment.push_back(std::uint8_t(data.size()));
    segment.insert(segment.end(), data.begin(), data.end());
    return PesPacket(streamId, segment, pts, dts);
}

void CutPes(std::span<const std::uint8_t> pes, std::uint16_t pid, std::uint8_t& counter, std::vector<TsPacket>& out) {
    std::size_t at = 0;
    do {
        const std::size_t piece = std::min<std::size_t>(TS_PAYLOAD_SIZE, pes.size() - at);
        SourcePacket sp{};
        const bool padded = piece < TS_PAYLOAD_SIZE;
        WriteSourcePacketHeader(0, counter, at == 0, false, padded ? 3 : 1,
                                padded ? std::uint8_t(TS_PAYLOAD_SIZE - 1 - piece) : 0, pid, sp);
        std::copy_n(pes.begin() + std::ptrdiff_t(at), piece, sp.end() - std::ptrdiff_t(piece));
        TsPacket& ts = out.emplace_back();
        std::copy(sp.begin() + 4, sp.end(), ts.begin());
        counter = std::uint8_t((counter + 1) & 0x0F);
        at += piece;
    } while (at < pes.size());
}

} // namespace oltaric
