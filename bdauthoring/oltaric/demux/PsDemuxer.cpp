// CPsDemuxer: pack and PES parsing of program streams.
#include "PsDemuxer.h"

#include "KeyScan.h"
#include "TsDemuxer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace oltaric {

namespace {

class Input {
public:
    explicit Input(std::FILE* f) : f_(f) {}
    bool Byte(std::uint8_t& b) {
        int c = std::fgetc(f_);
        if (c == EOF)
            return false;
        b = std::uint8_t(c);
        return true;
    }
    bool Read(std::vector<std::uint8_t>& out, std::size_t n) {
        out.resize(n);
        return std::fread(out.data(), 1, n, f_) == n;
    }
    bool U16(unsigned& v) {
        std::uint8_t a, b;
        if (!Byte(a) || !Byte(b))
            return false;
        v = unsigned(a) << 8 | b;
        return true;
    }
    bool Skip(std::size_t n) { return std::fseek(f_, long(n), SEEK_CUR) == 0; }
    long Position() const { return std::ftell(f_); }

private:
    std::FILE* f_;
};

// DVD LPCM to little-endian WAV samples: 16-bit big-endian pairs, or 24-bit groups of two
// samples per channel (the upper 16 bits of each, then their low bytes).
struct LpcmToWav {
    unsigned channels = 2, bits = 16, rate = 48000;
    std::vector<std::uint8_t> carry;
    std::uint64_t written = 0;

    std::size_t Group() const { return bits == 16 ? 2u * channels : 6u * channels; }

    bool Write(const std::uint8_t* d, std::size_t n, std::FILE* out) {
        std::size_t had = carry.size();
        carry.resize(had + n);
        if (n)
            std::memcpy(carry.data() + had, d, n);
        std::size_t g = Group(), whole = carry.size() / g * g;
        std::vector<std::uint8_t> le;
        le.reserve(whole);
        for (std::size_t at = 0; at < whole; at += g) {
            const std::uint8_t* s = carry.data() + at;
            if (bits == 16) {
                for (std::size_t k = 0; k < g; k += 2) {
                    le.push_back(s[k + 1]);
                    le.push_back(s[k]);
                }
            } else {
                for (unsigned k = 0; k < 2 * channels; ++k) {
                    le.push_back(s[4 * channels + k]);
                    le.push_back(s[2 * k + 1]);
                    le.push_back(s[2 * k]);
                }
            }
        }
        carry.erase(carry.begin(), carry.begin() + std::ptrdiff_t(whole));
        written += le.size();
        return std::fwrite(le.data(), 1, le.size(), out) == le.size();
    }
};

void PutLE(std::vector<std::uint8_t>& v, std::uint32_t x, int n) {
    for (int i = 0; i < n; ++i)
        v.push_back(std::uint8_t(x >> (8 * i)));
}

std::vector<std::uint8_t> WavHeader(const LpcmToWav& l) {
    std::vector<std::uint8_t> h;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            h.push_back(std::uint8_t(t[i]));
    };
    std::uint32_t data = std::uint32_t(std::min<std::uint64_t>(l.written, 0xFFFFFFD0u));
    tag("RIFF");
    PutLE(h, 36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(h, 16, 4);
    PutLE(h, 1, 2);
    PutLE(h, l.channels, 2);
    PutLE(h, l.rate, 4);
    PutLE(h, l.rate * l.channels * (l.bits / 8), 4);
    PutLE(h, l.channels * (l.bits / 8), 2);
    PutLE(h, l.bits, 2);
    tag("data");
    PutLE(h, data, 4);
    return h;
}

// The log line of a stream of the program stream that is not taken.
std::string UnusedStreamLine(int id) {
    char line[160];
    if (id >= 0x100) {
        const int s = id & 0xFF;
        const char* coding = s <= 0x87 ? "AC-3 audio" : s <= 0x8F ? "DTS audio" : "LPCM audio";
        std::snprintf(line, sizeof line, "\t[INFO] Substream 0x%02X of stream id 0xBD (%s) is not used\r\n", unsigned(s), coding);
    } else {
        std::snprintf(line, sizeof line, "\t[INFO] Stream id 0x%02X (%s) is not used\r\n", unsigned(id),
                      id <= 0xDF ? "MPEG audio" : "MPEG video");
    }
    return line;
}

} // namespace

int CPsDemuxer::Run(const std::string& input, const std::string& folder, bool& audioFound) {
    audioFound = false;
    m_ChosenSubstream = -1;
    PostStatus(kPsInputStarts);
    std::FILE* f = std::fopen(input.c_str(), "rb");
    if (!f) {
        PostStatus(kPsInputNotOpened);
        return 99;
    }
    std::error_code ec;
    std::uint64_t estimate = std::max<std::uint64_t>(1, std::filesystem::file_size(input, ec) / 2048);
    PostStatus(kDemuxInProcess);
    std::FILE* aud = std::fopen(AudioEsPath(folder).c_str(), "wb");
    std::FILE* vid = std::fopen(VideoEsPath(folder).c_str(), "wb");
    std::int64_t first = FindFirstMpeg2KeyBlock(input);
    if (!aud || !vid || first < 0) {
        std::fclose(f);
        if (aud)
            std::fclose(aud);
        if (vid)
            std::fclose(vid);
        PostStatus(first < 0 ? kNoIFrame : kPsInputNotOpened);
        return 99;
    }
    std::fseek(f, long(first * 2048), SEEK_SET);
    Input in(f);
    bool lpcm = false, ok = true, cancelled = false;
    LpcmToWav wav;
    std::vector<std::uint8_t> buf;
    std::set<int> unused; // stream ids, and 0x100 + the substream number of private stream 1
    int lastProgress = -1;
    std::uint32_t word = 0xFFFFFFFF;
    std::uint8_t b = 0;
    while (in.Byte(b)) {
        word = word << 8 | b;
        if ((word & 0xFFFFFF00u) != 0x00000100u)
            continue;
        std::uint8_t code = std::uint8_t(word);
        word = 0xFFFFFFFF;
        if (code == 0xBA) {
            int progress = int(std::min<std::uint64_t>(99, std::uint64_t(in.Position()) / 2048 * 100 / estimate));
            if (progress != lastProgress)
                PostProgress(lastProgress = progress);
            if (Aborted()) {
                cancelled = true;
                break;
            }
            if (!in.Read(buf, 10))
                break;
            if (!in.Skip(buf[9] & 0x07))
                break;
            continue;
        }
        if (code == 0xB9 || code == 0xBB || code == 0xBC || code == 0xBE || code == 0xBF || (code >= 0xC0 && code <= 0xDF) ||
            (code >= 0xE1 && code <= 0xEF)) {
            if (code >= 0xC0)
                unused.insert(code);
            unsigned length = 0;
            if (!in.U16(length) || !in.Skip(length))
                break;
            continue;
        }
        if (code != 0xBD && code != 0xE0)
            continue;
        unsigned length = 0;
        if (!in.U16(length) || length < 3 || !in.Read(buf, length))
            break;
        std::size_t h = 3u + buf[2];
        if (h > length)
            continue; // a header longer than its packet: the packet is dropped
        const std::uint8_t* body = buf.data() + h;
        std::size_t size = length - h;
        if (code == 0xE0) {
            ok = std::fwrite(body, 1, size, vid) == size && ok;
            continue;
        }
        if (size < 1)
            continue;
        std::uint8_t s = body[0];
        bool coded = s >= 0x80 && s <= 0x8F, pcm = s >= 0xA0 && s <= 0xA7;
        if (!coded && !pcm)
            continue; // sub-pictures (0x20-0x3F) and other private data
        if (m_ChosenSubstream < 0)
            m_ChosenSubstream = s;
        if (s != m_ChosenSubstream) {
            unused.insert(0x100 | s);
            continue;
        }
        if (coded && size >= 4) {
            audioFound = true;
            ok = std::fwrite(body + 4, 1, size - 4, aud) == size - 4 && ok;
        } else if (pcm && size >= 7) {
            if (!lpcm) {
                std::uint8_t q = body[5];
                wav.bits = (q >> 6) == 0 ? 16 : (q >> 6) == 2 ? 24 : 0;
                static const unsigned kRates[4] = {48000, 96000, 44100, 32000};
                wav.rate = kRates[(q >> 4) & 3];
                wav.channels = (q & 7) + 1u;
                if (wav.bits == 0) {
                    unused.insert(0x100 | s);
                    m_ChosenSubstream = 0x100; // 20-bit LPCM is not taken; no other substream is either
                    continue;
                }
                auto header = WavHeader(wav);
                ok = std::fwrite(header.data(), 1, header.size(), aud) == header.size() && ok;
                lpcm = true;
            }
            audioFound = true;
            ok = wav.Write(body + 7, size - 7, aud) && ok;
        }
    }
    if (lpcm) {
        auto header = WavHeader(wav);
        std::fseek(aud, 0, SEEK_SET);
        ok = std::fwrite(header.data(), 1, header.size(), aud) == header.size() && ok;
    }
    PostProgress(100);
    for (int id : unused)
        Log(UnusedStreamLine(id).c_str());
    std::fclose(f);
    ok = std::fclose(aud) == 0 && ok;
    ok = std::fclose(vid) == 0 && ok;
    if (cancelled)
        return 100;
    if (!ok) {
        PostStatus(kPsInputNotOpened);
        return 99;
    }
    return 0;
}

} // namespace oltaric
