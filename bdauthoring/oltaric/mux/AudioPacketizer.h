// CAudioPacketizer: turns a title's first audio file into "<BDFolder>/AUD.MPG", the audio packets
// (PID 0x1100, one PES packet per coded frame or 5 ms PCM block, continuity counters set) with
// the arrival time each should have, for a clip builder to merge. One method per input format;
// Packetize picks it from the probe's result. Arrival times come from a model of the player's
// audio buffer and the packet spacing follows the stream's own rate.
//
// Threads: created, called once and deleted by one builder on the job's worker thread. It reads
// the abort flag between frames; all its state (buffers, model, counters) is its own.
#pragma once

#include "AudioBufferModel.h"
#include "AuthoringJob.h"
#include "IntermediatePacketWriter.h"
#include "Worker.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace oltaric {

// Results of the methods other than an end time.
constexpr std::uint32_t kAudioAllocFailed = 0xFFFFFFFFu;   // 1966
constexpr std::uint32_t kAudioOpenFailed = 0x8FFFFFFFu;    // 4931
constexpr std::uint32_t kAudioWriteFailed = 0x6FFFFFFFu;   // 1940 (AUD.MPG could not be written)
constexpr std::uint32_t kAudioFrameBroken = 0x5FFFFFFFu;   // 1930
constexpr std::uint32_t kAudioNoDtsHeader = 0x4FFFFFFFu;   // 4939
constexpr std::uint32_t kAudioNoAc3Header = 0x3FFFFFFFu;   // 4941
constexpr std::uint32_t kAudioNoAiffHeader = 0x2FFFFFFFu;  // 4935
constexpr std::uint32_t kAudioNoWavHeader = 0x1FFFFFFFu;   // 4937
constexpr std::uint32_t kAudioCancelled = 0;

// True for every result above; the status code the caller posts for it (0 for cancelled).
bool IsAudioFailure(std::uint32_t result);
int AudioFailureCode(std::uint32_t result);

// "<folder>/AUD.MPG".
std::string AudioIntermediatePath(const std::string& folder);

class CAudioPacketizer : public CWorker {
public:
    // Each: (title index, job, PTS of the first frame) -> the end PTS, or a failure value.
    std::uint32_t PacketizeAc3(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    std::uint32_t PacketizeEac3(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    std::uint32_t PacketizeDts(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    std::uint32_t PacketizeDtsWav(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    std::uint32_t PacketizeLpcm(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    std::uint32_t PacketizeWav(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    std::uint32_t PacketizeAiff(int titleIndex, const AuthoringJob& job, std::uint32_t startPts);

    // The method for the probed coding type and source format; `ran` false when none applies.
    std::uint32_t Packetize(int codingType, int sourceFormat, int titleIndex, const AuthoringJob& job,
                            std::uint32_t startPts, bool& ran);

    // Frames (or blocks) written by the last method.
    std::uint64_t FrameCount() const { return frames_; }

private:
    enum class Coded { Ac3, Eac3, Dts };
    std::uint32_t PacketizeCoded(Coded kind, int titleIndex, const AuthoringJob& job, std::uint32_t startPts,
                                 bool dtsInWav);
    std::uint32_t PacketizePcm(int source, int titleIndex, const AuthoringJob& job, std::uint32_t startPts);
    bool Start(int formatCode, const AuthoringJob& job, std::uint32_t capacity);
    std::uint32_t Finish(std::uint32_t endPts);
    // Sends one frame as one PES packet: header (with its PTS) and payload.
    void WriteFrame(std::span<const std::uint8_t> pesHeader, std::span<const std::uint8_t> payload,
                    std::uint64_t pts, std::uint64_t frameTicks27, std::uint64_t widestSpacing, bool priority);
    void Progress(std::uint64_t done, std::uint64_t total);

    IntermediatePacketWriter out_;
    AudioBufferModel model_;
    std::uint64_t time_ = 0;
    std::uint8_t counter_ = 0;
    std::uint64_t frames_ = 0;
    int lastPercent_ = -1;
    std::vector<std::uint8_t> frame_;
    std::vector<std::uint8_t> pes_;
};

} // namespace oltaric
