// The audio probe's byte rules, in the order that decides between them.
#include "AudioProbe.h"

#include <cstring>

namespace oltaric {
namespace {

using Bytes = std::span<const std::uint8_t>;

long Find(Bytes d, const char* tag, std::size_t limit) {
    std::size_t n = std::strlen(tag);
    for (std::size_t i = 0; i < limit && i + n <= d.size(); ++i)
        if (std::memcmp(d.data() + i, tag, n) == 0)
            return long(i);
    return -1;
}

std::uint32_t Le16(Bytes d, std::size_t at) { return at + 2 <= d.size() ? d[at] | (d[at + 1] << 8) : 0; }
std::uint32_t Le32(Bytes d, std::size_t at) {
    return at + 4 <= d.size() ? Le16(d, at) | (Le16(d, at + 2) << 16) : 0;
}
std::uint32_t Be16(Bytes d, std::size_t at) { return at + 2 <= d.size() ? (d[at] << 8) | d[at + 1] : 0; }
std::uint32_t Be32(Bytes d, std::size_t at) { return at + 4 <= d.size() ? (Be16(d, at) << 16) | Be16(d, at + 2) : 0; }
std::uint8_t At(Bytes d, std::size_t at) { return at < d.size() ? d[at] : 0; }

void SetResult(ClipProgramInfo& info, int coding, int sampling, int presentation, int source) {
    info.ProbedCodingType[0] = std::uint8_t(coding);
    info.ProbedSamplingCode[0] = std::uint8_t(sampling);
    info.ProbedPresentationType[0] = std::uint8_t(presentation);
    info.AudioSourceFormat = std::uint8_t(source);
}

int PcmSampling(std::uint32_t rate) { return rate == 48000 ? 1 : rate == 96000 ? 4 : rate == 192000 ? 5 : 0; }
int PcmPresentation(std::uint32_t channels) { return channels >= 3 && channels <= 8 ? 6 : 3; }

// DTS core header fields: channel value from AMODE, rate from SFREQ, then the extension byte.
void DtsFields(int amode, int sfreq, std::uint8_t ext, int& channels, std::uint32_t& rate) {
    channels = (amode == 5 || amode == 6)    ? 2
               : (amode == 7 || amode == 8)  ? 3
               : amode == 9                  ? 4
               : (amode >= 10 && amode <= 12) ? 5
               : amode == 13                 ? 6
               : (amode == 14 || amode == 15) ? 7
                                             : 0;
    rate = sfreq == 8 ? 44100 : sfreq == 12 ? 24000 : sfreq == 13 ? 48000 : 0;
    if (ext & 0x10) {
        if (ext < 0x20 || ext >= 0x60)
            ++channels;
        if ((ext >> 5) == 2 || ext >= 0x60)
            rate = 96000;
    }
    int lfe = (ext >> 1) & 3;
    if (lfe == 1 || lfe == 2)
        ++channels;
}

int DtsResult(ClipProgramInfo& info, int channels, std::uint32_t rate, int source) {
    SetResult(info, kCodingDts, rate == 96000 ? 4 : rate == 48000 ? 1 : 0, channels < 2 ? 3 : 6, source);
    return kCodingDts;
}

int Ac3ChannelValue(std::uint8_t b) {
    int acmod = b >> 5;
    return acmod == 7 ? 4 : (acmod == 5 || acmod == 6) ? 3 : (acmod == 3 || acmod == 4) ? 2 : acmod == 1 ? 0 : 1;
}

} // namespace

int ProbeAudioFormat(std::span<const std::uint8_t> d, ClipProgramInfo& info) {
    bool riff = Find(d, "RIFF", d.size()) >= 0;
    if (riff) {
        // DTS carried in the samples of a WAV file (16-bit words, little-endian)
        for (long at = 0; at < 2044;) {
            long i = Find(d.subspan(std::size_t(at)), "data", std::size_t(2044 - at));
            if (i < 0)
                break;
            std::size_t p = std::size_t(at + i) + 8;
            if (At(d, p) == 0xFE && At(d, p + 1) == 0x7F && At(d, p + 2) == 0x01 && At(d, p + 3) == 0x80 &&
                At(d, p + 4) == 0x3C && At(d, p + 5) == 0xFC) {
                // swapped pairs: header byte k of the core is at p + (k ^ 1)
                auto b = [&](std::size_t k) { return At(d, p + (k ^ 1)); };
                int amode = ((b(7) & 0x0F) << 2) | (b(8) >> 6);
                int sfreq = (b(8) >> 2) & 0x0F;
                int channels;
                std::uint32_t rate;
                DtsFields(amode, sfreq, b(10), channels, rate);
                return DtsResult(info, channels, rate, kAudioSourceDtsWav);
            }
            at += i + 1;
        }
        long fmt = Find(d, "fmt ", 2044);
        if (fmt >= 0) {
            std::uint32_t channels = Le16(d, std::size_t(fmt) + 10);
            std::uint32_t rate = Le32(d, std::size_t(fmt) + 12);
            SetResult(info, kCodingLpcm, PcmSampling(rate), PcmPresentation(channels), kAudioSourceWav);
            return kCodingLpcm;
        }
    }
    if (Find(d, "FORM", d.size()) >= 0) {
        long comm = Find(d, "COMM", 1024);
        if (comm >= 0) {
            std::size_t c = std::size_t(comm);
            std::uint32_t channels = Be16(d, c + 8);
            int shift = 30 - At(d, c + 17);
            std::uint32_t rate = shift >= 0 && shift < 32 ? Be32(d, c + 18) >> shift : 0;
            SetResult(info, kCodingLpcm, PcmSampling(rate), PcmPresentation(channels), kAudioSourceAiff);
            return kCodingLpcm;
        }
    }
    // AC-3 (bsid 6 or 8) and Enhanced AC-3 (bsid 11-16), 48 kHz, at any offset
    for (std::size_t i = 0; i < 2048 && i + 7 <= d.size(); ++i) {
        if (d[i] != 0x0B || d[i + 1] != 0x77 || d[i + 4] >= 0x40)
            continue;
        int bsid = d[i + 5] >> 3;
        if (bsid == 6 || bsid == 8) {
            int v = Ac3ChannelValue(d[i + 6]);
            SetResult(info, kCodingAc3, 1, v < 2 ? 3 : 6, kAudioSourceCoded);
            return kCodingAc3;
        }
        if (bsid >= 11 && bsid <= 16) {
            std::uint8_t a = d[i + 4];
            int m = a & 0x0E;
            int v = m == 14 ? 5 : (m == 12 || m == 10) ? 4 : (m == 8 || m == 6) ? 3 : (m == 4 || m == 0) ? 2 : 1;
            v += a & 1;
            SetResult(info, kCodingEac3, 1, v < 3 ? 3 : 6, kAudioSourceCoded);
            return kCodingEac3;
        }
    }
    for (std::size_t i = 0; i < 1792 && i + 8 <= d.size(); ++i) {
        if (d[i] == 0x77 && d[i + 1] == 0x0B && d[i + 5] < 0x40 && (d[i + 4] & 0xF8) <= 0x47) {
            int v = Ac3ChannelValue(d[i + 7]);
            SetResult(info, kCodingAc3, 1, v < 2 ? 3 : 6, kAudioSourceCoded);
            return kCodingAc3;
        }
    }
    for (std::size_t i = 0; i < 128 && i + 11 <= d.size(); ++i) {
        if (d[i] == 0x7F && d[i + 1] == 0xFE && d[i + 2] == 0x80 && d[i + 3] == 0x01) {
            int channels = 0;
            std::uint32_t rate = 0;
            if (d[i + 4] >= 0xFC) {
                int amode = ((d[i + 7] & 0x0F) << 2) | (d[i + 8] >> 6);
                int sfreq = (d[i + 8] >> 2) & 0x0F;
                DtsFields(amode, sfreq, d[i + 10], channels, rate);
            }
            // the core's sampling code is 48 kHz for every rate BD allows
            if (rate == 0)
                rate = 48000;
            return DtsResult(info, channels, rate, kAudioSourceDts);
        }
    }
    for (std::size_t i = 0; i < 100 && i + 4 <= d.size(); ++i) {
        std::uint32_t size = Be16(d, i);
        int rate = d[i + 2] & 0x0F;
        // every block of the LPCM header table is a multiple of 480 bytes (1,440 for 24-bit stereo)
        if (size != 0 && size % 480 == 0 && (rate == 1 || rate == 4 || rate == 5) && d[i + 3] >= 0x40) {
            int c = d[i + 2] >> 4;
            SetResult(info, kCodingLpcm, rate, ((c >= 4 && c <= 11)) ? 6 : 3, kAudioSourceLpcmEs);
            return kCodingLpcm;
        }
    }
    return -1;
}

} // namespace oltaric
