// PacketSchedule: the one time-ordered schedule of a clip's source packets. It owns the arrival
// clock (27 MHz, 64-bit, one packet slot = 846 ticks, so the clip never exceeds 48 Mbit/s), puts
// a PCR packet at least every 90 ms of arrival time, merges the held audio and subtitle packets
// at (or as soon as possible after) their wanted times, and sends video PES packets through a
// model of the decoder's video buffer: a picture is not sent before its data fits, nor more than
// the lead limit ahead of its decoding time. Arrival times never go back.
//
// Threads: used by one builder on the job's worker thread; writes through the builder's
// PacketOutput and reads the intermediate readers it is given (both borrowed).
#pragma once

#include "ClipRecords.h"
#include "IntermediatePacketReader.h"
#include "PacketOutput.h"
#include "SourcePacket.h"

#include <cstdint>
#include <deque>
#include <span>

namespace oltaric {

class PacketSchedule {
public:
    explicit PacketSchedule(PacketOutput& out) : out_(out) {}

    // PAT, PMT, SIT and a PCR packet from `start`; the clock then stands 4 slots later.
    void WriteHead(std::uint64_t start, ClipProgramInfo& info);
    // Readers whose packets are merged (null for none); their first packet is read here.
    void AttachAudio(IntermediatePacketReader* reader);
    void AttachSubtitles(IntermediatePacketReader* reader);
    // Decoder buffer size in bytes and the longest time (27 MHz) a picture may arrive ahead of
    // its decoding time.
    void SetVideoBuffer(std::uint32_t capacity, std::uint64_t leadTicks);

    // Sends one video PES packet (header and payload) on `pid`, decoded at `dts` (90 kHz).
    // Returns the source packet number of its first packet.
    std::uint32_t SendVideo(std::span<const std::uint8_t> pes, std::uint64_t dts, std::uint16_t pid);
    // The same with the PES header and the picture apart (the packets are built from both in place).
    std::uint32_t SendVideo(std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload,
                            std::uint64_t dts, std::uint16_t pid);
    // Sends one packet at `time` (27 MHz) or the first free slot after it; its packet number.
    std::uint32_t SendTimed(std::span<const std::uint8_t> ts188, std::uint64_t time);
    // Writes the remaining audio packets (subtitles still held are dropped).
    void FinishAudio();
    // Null packets until the count is a whole number of 32-packet units.
    void PadToUnit();

    std::uint32_t PacketCount() const { return count_; }
    std::uint64_t Now() const { return now_; }
    // The last PCR packet's time (for the checks of the tests).
    std::uint64_t LastPcr() const { return lastPcr_; }

private:
    struct Held {
        IntermediatePacketReader* reader = nullptr;
        bool held = false;
        std::uint64_t time = 0;
        std::array<std::uint8_t, TS_PACKET_SIZE> packet{};
        void Read();
    };
    // The next 192 bytes of the output to lay a packet out in (a scratch packet when the output
    // is not open, so a failed clip is reported by the output, never written out of bounds).
    std::uint8_t* Slot();
    void Emit(std::span<const std::uint8_t> ts188);
    void EmitPcr();
    // Writes every packet due at the current slot: PCR, then audio, then subtitles.
    void ServeDue();
    // Moves the clock to `target`, writing whatever falls due on the way.
    void WaitUntil(std::uint64_t target);

    PacketOutput& out_;
    SourcePacket spare_{};
    std::uint64_t now_ = 0;
    std::uint64_t lastPcr_ = 0;
    std::uint32_t count_ = 0;
    std::uint8_t videoCounter_ = 0;
    Held audio_;
    Held subtitles_;
    struct Unit {
        std::uint64_t removal; // 27 MHz
        std::uint32_t bytes;
    };
    std::deque<Unit> units_;
    std::uint64_t fullness_ = 0;
    std::uint32_t capacity_ = 3700000;
    std::uint64_t lead_ = 24192000;
};

} // namespace oltaric
