// PacketSchedule: slot clock, PCR cadence, merging of held packets and the video buffer model.
#include "PacketSchedule.h"

#include "SourcePacket.h"

#include <algorithm>
#include <cstring>

namespace oltaric {
namespace {
// A PCR packet at least every 90 ms of arrival time (the limit is 100 ms).
constexpr std::uint64_t kPcrInterval = 2430000;

std::uint64_t SlotsUp(std::uint64_t from, std::uint64_t to) {
    return to <= from ? from : from + (to - from + PACKET_TICKS - 1) / PACKET_TICKS * PACKET_TICKS;
}
} // namespace

void PacketSchedule::Held::Read() {
    std::uint64_t t = 0;
    held = reader && reader->Next(packet, t);
    time = t;
}

void PacketSchedule::WriteHead(std::uint64_t start, ClipProgramInfo& info) {
    now_ = start;
    SourcePacket p;
    p.fill(0xFF);
    WritePatPacket(p, now_, info);
    out_.Write(p);
    p.fill(0xFF);
    WritePmtPacket(p, now_ + PACKET_TICKS, info);
    out_.Write(p);
    p.fill(0xFF);
    WriteSitPacket(p, now_ + 2 * PACKET_TICKS);
    out_.Write(p);
    count_ += 3;
    now_ += 3 * PACKET_TICKS;
    EmitPcr();
}

void PacketSchedule::AttachAudio(IntermediatePacketReader* reader) {
    audio_.reader = reader;
    audio_.Read();
}

void PacketSchedule::AttachSubtitles(IntermediatePacketReader* reader) {
    subtitles_.reader = reader;
    subtitles_.Read();
}

void PacketSchedule::SetVideoBuffer(std::uint32_t capacity, std::uint64_t leadTicks) {
    capacity_ = capacity;
    lead_ = leadTicks;
}

std::uint8_t* PacketSchedule::Slot() {
    std::uint8_t* at = out_.Append(SOURCE_PACKET_SIZE);
    return at ? at : spare_.data();
}

void PacketSchedule::Emit(std::span<const std::uint8_t> ts) {
    std::uint8_t* p = Slot();
    p[0] = std::uint8_t((now_ >> 24) & 0x3F);
    p[1] = std::uint8_t(now_ >> 16);
    p[2] = std::uint8_t(now_ >> 8);
    p[3] = std::uint8_t(now_);
    std::memcpy(p + 4, ts.data(), TS_PACKET_SIZE);
    p[4] = 0x47;
    ++count_;
    now_ += PACKET_TICKS;
}

void PacketSchedule::EmitPcr() {
    WritePcrPacket(Slot(), now_);
    ++count_;
    lastPcr_ = now_;
    now_ += PACKET_TICKS;
}

void PacketSchedule::ServeDue() {
    while (true) {
        if (now_ - lastPcr_ >= kPcrInterval) {
            EmitPcr();
            continue;
        }
        if (audio_.held && audio_.time <= now_) {
            Emit(audio_.packet);
            audio_.Read();
            continue;
        }
        if (subtitles_.held && subtitles_.time <= now_) {
            Emit(subtitles_.packet);
            subtitles_.Read();
            continue;
        }
        break;
    }
}

void PacketSchedule::WaitUntil(std::uint64_t target) {
    while (true) {
        ServeDue();
        if (now_ >= target)
            return;
        std::uint64_t next = std::min(target, lastPcr_ + kPcrInterval);
        if (audio_.held)
            next = std::min(next, audio_.time);
        if (subtitles_.held)
            next = std::min(next, subtitles_.time);
        now_ = SlotsUp(now_, std::max(next, now_));
    }
}

std::uint32_t PacketSchedule::SendVideo(std::span<const std::uint8_t> pes, std::uint64_t dts, std::uint16_t pid) {
    return SendVideo({}, pes, dts, pid);
}

std::uint32_t PacketSchedule::SendVideo(std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload,
                                        std::uint64_t dts, std::uint16_t pid) {
    std::uint64_t removal = dts * 300;
    if (removal > lead_)
        WaitUntil(removal - lead_);
    units_.push_back({removal, 0});
    std::uint32_t firstSpn = 0;
    const std::size_t total = header.size() + payload.size();
    std::size_t at = 0;
    bool first = true;
    while (at < total) {
        while (fullness_ + 2 * TS_PAYLOAD_SIZE >= capacity_ && units_.size() > 1) {
            WaitUntil(units_.front().removal);
            fullness_ -= units_.front().bytes;
            units_.pop_front();
        }
        ServeDue();
        std::size_t take = std::min(TS_PAYLOAD_SIZE, total - at);
        // the packet is laid out in its slot of the output: header, stuffing, then the bytes
        std::uint8_t* sp = Slot();
        std::uint8_t* dst;
        if (take < TS_PAYLOAD_SIZE) {
            WriteSourcePacketHeader(now_, videoCounter_, first, false, 3, std::uint8_t(183 - take), pid, sp);
            dst = sp + SOURCE_PACKET_SIZE - take;
        } else {
            WriteSourcePacketHeader(now_, videoCounter_, first, false, 1, 0, pid, sp);
            dst = sp + 8;
        }
        std::size_t n = take;
        if (at < header.size()) {
            std::size_t h = std::min(n, header.size() - at);
            std::memcpy(dst, header.data() + at, h);
            dst += h;
            n -= h;
        }
        if (n)
            std::memcpy(dst, payload.data() + (at + take - n - header.size()), n);
        if (first)
            firstSpn = count_;
        ++count_;
        now_ += PACKET_TICKS;
        ++videoCounter_;
        fullness_ += take;
        units_.back().bytes += std::uint32_t(take);
        at += take;
        first = false;
    }
    return firstSpn;
}

std::uint32_t PacketSchedule::SendTimed(std::span<const std::uint8_t> ts, std::uint64_t time) {
    WaitUntil(time);
    ServeDue();
    std::uint32_t spn = count_;
    Emit(ts);
    return spn;
}

void PacketSchedule::FinishAudio() {
    while (audio_.held)
        WaitUntil(audio_.time);
    subtitles_.held = false;
    ServeDue();
}

void PacketSchedule::PadToUnit() {
    while (count_ % 32 != 0) {
        WriteNullPacket(Slot(), now_);
        ++count_;
        now_ += PACKET_TICKS;
    }
}

} // namespace oltaric
