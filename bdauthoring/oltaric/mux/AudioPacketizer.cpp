// CAudioPacketizer: frame readers of the coded formats, the PCM block readers and the one packet
// loop every method shares.
#include "AudioPacketizer.h"

#include "CutShortWarning.h"

#include "AudioProbe.h"
#include "BDFolderTree.h"
#include "ByteSource.h"
#include "PcmLayout.h"
#include "SourcePacket.h"
#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace oltaric {
namespace {

constexpr std::uint64_t kLeadTicks = 24192000; // a frame arrives 0.896 s before it is presented
constexpr std::uint32_t kCapacityAc3 = 18640;
constexpr std::uint32_t kCapacityEac3 = 137936;
constexpr std::uint32_t kCapacityDts = 43972;
constexpr std::uint32_t kCapacityPcm = 536832;
constexpr std::uint32_t kCapacityPcm192 = 1073664;
constexpr std::uint64_t kSpacingDolby = 20304;
constexpr std::uint64_t kSpacingOther = 2523;
constexpr std::size_t kSearchBytes = 65536;

struct FrameInfo {
    std::size_t size = 0;
    std::uint32_t ptsStep = 0;
    bool dependent = false;
};

const std::uint16_t kAc3Kbps[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};

// AC-3 (bsid up to 10) and Enhanced AC-3 (bsid 11-16) frame headers, 48 kHz.
bool ParseDolby(std::span<const std::uint8_t> b, bool enhanced, FrameInfo& f) {
    if (b.size() < 6 || b[0] != 0x0B || b[1] != 0x77)
        return false;
    int bsid = b[5] >> 3;
    if (!enhanced) {
        int code = b[4] & 0x3F;
        if (bsid > 10 || (b[4] >> 6) != 0 || code >= 38)
            return false;
        f.size = std::size_t(kAc3Kbps[code >> 1]) * 4;
        f.ptsStep = 2880;
        f.dependent = false;
        return true;
    }
    if (bsid < 11 || bsid > 16)
        return false;
    int fscod = b[4] >> 6;
    int blocks = fscod == 3 ? 6 : std::array<int, 4>{1, 2, 3, 6}[std::size_t((b[4] >> 4) & 3)];
    if (fscod != 0 && fscod != 3)
        return false;
    f.size = std::size_t((((b[2] & 7) << 8) | b[3]) + 1) * 2;
    f.ptsStep = std::uint32_t(blocks * 480);
    f.dependent = (b[2] >> 6) == 1;
    return f.size >= 6;
}

bool ParseDtsCore(std::span<const std::uint8_t> b, FrameInfo& f) {
    if (b.size() < 10 || b[0] != 0x7F || b[1] != 0xFE || b[2] != 0x80 || b[3] != 0x01)
        return false;
    bits::BitReader r(b.subspan(4, 6));
    r.SkipBits(7);
    int blocks = int(r.GetBits(7)) + 1;
    std::size_t size = std::size_t(r.GetBits(14)) + 1;
    r.SkipBits(6);
    int sfreq = int(r.GetBits(4));
    std::uint32_t rate = sfreq == 13 ? 48000 : sfreq == 8 ? 44100 : sfreq == 3 ? 32000 : 48000;
    if (size < 96 || blocks < 6)
        return false;
    f.size = size;
    f.ptsStep = std::uint32_t(std::uint64_t(blocks) * 32 * 90000 / rate);
    f.dependent = false;
    return true;
}

// A DTS-HD extension substream following a core frame: its size, or 0.
std::size_t DtsHdSize(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || b[0] != 0x64 || b[1] != 0x58 || b[2] != 0x20 || b[3] != 0x25)
        return 0;
    bits::BitReader r(b.subspan(4, 8));
    r.SkipBits(8 + 2);
    bool longHeader = r.GetFlag();
    r.SkipBits(longHeader ? 12 : 8);
    return std::size_t(r.GetBits(longHeader ? 20 : 16)) + 1;
}

struct Coder {
    bool enhanced = false;
    bool dts = false;
    bool Parse(std::span<const std::uint8_t> b, FrameInfo& f) const {
        return dts ? ParseDtsCore(b, f) : ParseDolby(b, enhanced, f);
    }
};

// The first offset where a frame header stands and the next frame (or the end) follows it.
long FindFirstFrame(std::span<const std::uint8_t> b, const Coder& c, bool atEnd) {
    for (std::size_t i = 0; i + 16 <= b.size(); ++i) {
        FrameInfo f;
        if (!c.Parse(b.subspan(i), f))
            continue;
        std::size_t next = i + f.size;
        FrameInfo g;
        if ((atEnd && next == b.size()) || (next + 16 <= b.size() && c.Parse(b.subspan(next), g)))
            return long(i);
        if (c.dts && next < b.size() && DtsHdSize(b.subspan(next)) > 0)
            return long(i);
        if (c.enhanced && next + 16 <= b.size() && ParseDolby(b.subspan(next), true, g))
            return long(i);
    }
    return -1;
}

// The start of an audio frame's PES header that carries a PTS alone: start code and stream id,
// the packet length (0 when it does not fit 16 bits), data alignment, the PTS (and extension)
// flags, the header data length and the PTS.
void PutPesHeadWithPts(bits::BitWriter& h, std::uint32_t startCode, std::size_t packetLength, std::uint8_t flags,
                       std::uint8_t headerLength, std::uint64_t pts) {
    h.U32(startCode);
    h.U16(packetLength > 0xFFFF ? 0 : std::uint16_t(packetLength));
    h.U8(0x84);
    h.U8(flags);
    h.U8(headerLength);
    std::array<std::uint8_t, 5> stamp{};
    WritePesTimeStamp(std::uint32_t(pts), stamp, 3);
    h.Bytes(stamp.data(), stamp.size());
}

} // namespace

bool IsAudioFailure(std::uint32_t r) {
    return r == kAudioAllocFailed || r == kAudioOpenFailed || r == kAudioWriteFailed || r == kAudioFrameBroken ||
           r == kAudioNoDtsHeader || r == kAudioNoAc3Header || r == kAudioNoAiffHeader || r == kAudioNoWavHeader ||
           r == kAudioCancelled;
}

int AudioFailureCode(std::uint32_t r) {
    switch (r) {
    case kAudioAllocFailed: return 1966;
    case kAudioOpenFailed: return 4931;
    case kAudioWriteFailed: return 1940;
    case kAudioFrameBroken: return 1930;
    case kAudioNoDtsHeader: return 4939;
    case kAudioNoAc3Header: return 4941;
    case kAudioNoAiffHeader: return 4935;
    case kAudioNoWavHeader: return 4937;
    default: return 0;
    }
}

std::string AudioIntermediatePath(const std::string& folder) { return JoinPath(folder, "AUD.MPG"); }

bool CAudioPacketizer::Start(int formatCode, const AuthoringJob& job, std::uint32_t capacity) {
    PostStatus(formatCode);
    PostStatus(1603);
    model_ = AudioBufferModel(capacity);
    time_ = 0;
    counter_ = 0;
    frames_ = 0;
    lastPercent_ = -1;
    std::string path = AudioIntermediatePath(job.BDFolder);
    std::remove(path.c_str());
    return out_.Open(path);
}

std::uint32_t CAudioPacketizer::Finish(std::uint32_t endPts) {
    if (!out_.Close())
        return kAudioWriteFailed;
    return endPts;
}

void CAudioPacketizer::Progress(std::uint64_t done, std::uint64_t total) {
    int percent = total ? int(std::min<std::uint64_t>(100, done * 100 / total)) : 100;
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        PostProgress(percent);
    }
}

void CAudioPacketizer::WriteFrame(std::span<const std::uint8_t> header, std::span<const std::uint8_t> payload,
                                  std::uint64_t pts, std::uint64_t frameTicks27, std::uint64_t widestSpacing,
                                  bool priority) {
    pes_.assign(header.begin(), header.end());
    pes_.insert(pes_.end(), payload.begin(), payload.end());
    std::size_t packets = (pes_.size() + TS_PAYLOAD_SIZE - 1) / TS_PAYLOAD_SIZE;
    // The spacing follows the stream's rate: never so wide that the packets of one frame take
    // longer than the frame lasts, never narrower than one packet slot of the clip.
    std::uint64_t spacing = std::min<std::uint64_t>(widestSpacing, frameTicks27 / (packets + 1));
    spacing = std::max<std::uint64_t>(spacing, PACKET_TICKS);

    std::uint64_t target = pts * 300;
    if (target > kLeadTicks && time_ <= target - kLeadTicks)
        time_ = (target - kLeadTicks) / PACKET_TICKS * PACKET_TICKS;
    model_.BeginFrame(pts);
    std::size_t at = 0;
    bool first = true;
    while (at < pes_.size()) {
        model_.MakeRoom(time_, spacing);
        std::size_t take = std::min(TS_PAYLOAD_SIZE, pes_.size() - at);
        std::uint8_t* ts = out_.Append(time_);
        if (take < TS_PAYLOAD_SIZE) {
            WriteTsPacketHeader(counter_, first, priority, 3, std::uint8_t(183 - take), PID_AUDIO, ts);
            std::memcpy(ts + TS_PACKET_SIZE - take, pes_.data() + at, take);
        } else {
            WriteTsPacketHeader(counter_, first, priority, 1, 0, PID_AUDIO, ts);
            std::memcpy(ts + 4, pes_.data() + at, take);
        }
        std::size_t audioBytes = first ? take - std::min(take, header.size()) : take;
        model_.Add(std::uint32_t(audioBytes));
        time_ += spacing;
        ++counter_;
        at += take;
        first = false;
    }
    ++frames_;
}

std::uint32_t CAudioPacketizer::PacketizeCoded(Coded kind, int titleIndex, const AuthoringJob& job,
                                               std::uint32_t startPts, bool dtsInWav) {
    Coder coder;
    coder.enhanced = kind == Coded::Eac3;
    coder.dts = kind == Coded::Dts;
    int code = kind == Coded::Ac3 ? 1301 : kind == Coded::Eac3 ? 3547 : 1396;
    std::uint32_t capacity = kind == Coded::Ac3 ? kCapacityAc3 : kind == Coded::Eac3 ? kCapacityEac3 : kCapacityDts;
    std::uint64_t widestSpacing = kind == Coded::Dts ? kSpacingOther : kSpacingDolby;
    std::uint8_t extension = kind == Coded::Eac3 ? 0x72 : 0x71;
    std::uint32_t noHeader = kind == Coded::Dts ? kAudioNoDtsHeader : kAudioNoAc3Header;
    if (!Start(code, job, capacity))
        return kAudioWriteFailed;

    ByteSource src;
    if (!src.Open(job.Title[titleIndex].Audio_File[0])) {
        out_.Close();
        return kAudioOpenFailed;
    }
    std::uint64_t total = src.FileSize();
    if (dtsInWav) {
        auto head = src.Peek(kSearchBytes);
        PcmInput wav = ReadWavHeader(head);
        if (!wav.found) {
            out_.Close();
            return kAudioNoWavHeader;
        }
        src.Seek(wav.dataOffset);
        src.Limit(wav.dataSize);
        src.SwapPairs(true);
        total = wav.dataSize;
    }
    auto head = src.Peek(kSearchBytes);
    long first = FindFirstFrame(head, coder, head.size() < kSearchBytes);
    if (first < 0) {
        out_.Close();
        return noHeader;
    }
    src.Consume(std::size_t(first));

    std::uint64_t pts = startPts;
    std::uint64_t start = src.Position();
    while (true) {
        if (Aborted()) {
            out_.Close();
            return kAudioCancelled;
        }
        auto b = src.Peek(16);
        if (b.size() < 16) {
            if (!b.empty())
                Log(CutShortWarning("audio frame", pts - startPts).c_str());
            break; // the end, or a partial last frame
        }
        FrameInfo f;
        if (!coder.Parse(b, f)) {
            PostStatus(1930);
            out_.Close();
            return kAudioFrameBroken;
        }
        auto whole = src.Peek(f.size);
        if (whole.size() < f.size) {
            Log(CutShortWarning("audio frame", pts - startPts).c_str());
            break; // a partial last frame is dropped
        }
        frame_.assign(whole.begin(), whole.end());
        src.Consume(f.size);
        // Dependent E-AC-3 substreams and DTS-HD extensions belong to the same access unit.
        while (true) {
            auto n = src.Peek(16);
            FrameInfo g;
            std::size_t extra = 0;
            if (coder.enhanced && ParseDolby(n, true, g) && g.dependent)
                extra = g.size;
            else if (coder.dts)
                extra = DtsHdSize(n);
            if (extra == 0)
                break;
            auto e = src.Peek(extra);
            if (e.size() < extra)
                break;
            frame_.insert(frame_.end(), e.begin(), e.end());
            src.Consume(extra);
        }
        bits::BitWriter h(17);
        PutPesHeadWithPts(h, 0x000001FD, frame_.size() + 11, 0x81, 0x08, pts);
        h.U8(0x01);
        h.U8(0x81);
        h.U8(extension);
        WriteFrame(h.Data(), frame_, pts, std::uint64_t(f.ptsStep) * 300, widestSpacing, true);
        pts += f.ptsStep;
        Progress(src.Position() - start, total);
    }
    return Finish(std::uint32_t(pts));
}

std::uint32_t CAudioPacketizer::PacketizePcm(int source, int titleIndex, const AuthoringJob& job,
                                             std::uint32_t startPts) {
    int code = source == kAudioSourceWav ? 1392 : source == kAudioSourceAiff ? 1394 : 1390;
    ByteSource src;
    bool opened = src.Open(job.Title[titleIndex].Audio_File[0]);
    PcmLayout layout;
    bool headers = false; // LPCM elementary stream with a 4-byte header before each block
    std::uint64_t total = src.FileSize();
    std::uint32_t failure = 0;
    if (opened) {
        auto head = src.Peek(kSearchBytes);
        if (source == kAudioSourceWav || source == kAudioSourceAiff) {
            PcmInput in = source == kAudioSourceWav ? ReadWavHeader(head) : ReadAiffHeader(head);
            if (!in.found || !in.layout.ok)
                failure = source == kAudioSourceWav ? kAudioNoWavHeader : kAudioNoAiffHeader;
            layout = in.layout;
            src.Seek(in.dataOffset);
            src.Limit(in.dataSize);
            total = in.dataSize;
        } else if (head.size() >= 4) {
            bits::BitReader r(head.first(4));
            std::uint32_t size = r.U16();
            int assignment = int(r.GetBits(4));
            int sampling = int(r.GetBits(4));
            int bitsCode = int(r.GetBits(2));
            static const int kChannels[12] = {0, 2, 0, 2, 4, 4, 4, 4, 6, 6, 8, 8};
            std::uint32_t rate = sampling == 1 ? 48000 : sampling == 4 ? 96000 : sampling == 5 ? 192000 : 0;
            int bitsPer = bitsCode == 1 ? 16 : bitsCode == 2 ? 20 : bitsCode == 3 ? 24 : 0;
            int channels = assignment < 12 ? kChannels[assignment] : 0;
            PcmLayout l = MakePcmLayout(rate, channels, bitsPer, 0, true);
            if (l.ok && size == l.blockBytes) {
                // the stream is in player order already; only the labels of 4, 6 and 8 channels
                // are corrected (3/0, 3/2 and 3/4 would drop the surround pair or the LFE)
                l.order = {0, 1, 2, 3, 4, 5, 6, 7};
                l.assignment = (assignment == 4) ? 7 : (assignment == 8) ? 9 : (assignment == 10) ? 11 : assignment;
                layout = l;
                headers = true;
            }
        }
        if (!headers && source == kAudioSourceLpcmEs)
            layout = MakePcmLayout(48000, 2, 16, 0, true);
    }
    std::uint32_t capacity = layout.rate == 192000 ? kCapacityPcm192 : kCapacityPcm;
    if (!Start(code, job, capacity))
        return kAudioWriteFailed;
    if (!opened) {
        out_.Close();
        return kAudioOpenFailed;
    }
    if (failure) {
        out_.Close();
        return failure;
    }
    const std::size_t sampleFrame = std::size_t(layout.channels) * std::size_t(layout.bytesPerSample);
    std::uint64_t pts = startPts;
    std::uint64_t start = src.Position();
    while (true) {
        if (Aborted()) {
            out_.Close();
            return kAudioCancelled;
        }
        if (headers) {
            if (src.Peek(4).size() < 4)
                break;
            src.Consume(4);
        }
        auto b = src.Peek(layout.blockBytes);
        std::size_t n = b.size() / sampleFrame * sampleFrame;
        if (n == 0)
            break;
        frame_.assign(b.begin(), b.begin() + std::ptrdiff_t(n));
        src.Consume(b.size());
        if (headers)
            for (std::size_t i = 0; i + 1 < frame_.size(); i += 2)
                std::swap(frame_[i], frame_[i + 1]);
        else
            layout.Convert(frame_);
        bits::BitWriter h(18);
        PutPesHeadWithPts(h, 0x000001BD, frame_.size() + 12, 0x80, 0x05, pts);
        auto lh = layout.Header(std::uint32_t(frame_.size()));
        h.Bytes(lh.data(), lh.size());
        // a shorter last block lasts for its own samples
        std::uint64_t step = 450 * n / layout.blockBytes;
        WriteFrame(h.Data(), frame_, pts, std::max<std::uint64_t>(step, 1) * 300, kSpacingOther, false);
        pts += step;
        Progress(src.Position() - start, total);
    }
    return Finish(std::uint32_t(pts));
}

std::uint32_t CAudioPacketizer::PacketizeAc3(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizeCoded(Coded::Ac3, t, job, s, false);
}
std::uint32_t CAudioPacketizer::PacketizeEac3(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizeCoded(Coded::Eac3, t, job, s, false);
}
std::uint32_t CAudioPacketizer::PacketizeDts(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizeCoded(Coded::Dts, t, job, s, false);
}
std::uint32_t CAudioPacketizer::PacketizeDtsWav(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizeCoded(Coded::Dts, t, job, s, true);
}
std::uint32_t CAudioPacketizer::PacketizeLpcm(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizePcm(kAudioSourceLpcmEs, t, job, s);
}
std::uint32_t CAudioPacketizer::PacketizeWav(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizePcm(kAudioSourceWav, t, job, s);
}
std::uint32_t CAudioPacketizer::PacketizeAiff(int t, const AuthoringJob& job, std::uint32_t s) {
    return PacketizePcm(kAudioSourceAiff, t, job, s);
}

std::uint32_t CAudioPacketizer::Packetize(int coding, int source, int t, const AuthoringJob& job, std::uint32_t s,
                                          bool& ran) {
    ran = true;
    if (coding == kCodingAc3)
        return PacketizeAc3(t, job, s);
    if (coding == kCodingEac3)
        return PacketizeEac3(t, job, s);
    if (coding == kCodingDts && source == kAudioSourceDts)
        return PacketizeDts(t, job, s);
    if (coding == kCodingDts && source == kAudioSourceDtsWav)
        return PacketizeDtsWav(t, job, s);
    if (coding == kCodingLpcm && source == kAudioSourceLpcmEs)
        return PacketizeLpcm(t, job, s);
    if (coding == kCodingLpcm && source == kAudioSourceWav)
        return PacketizeWav(t, job, s);
    if (coding == kCodingLpcm && source == kAudioSourceAiff)
        return PacketizeAiff(t, job, s);
    ran = false;
    return 0;
}

} // namespace oltaric
