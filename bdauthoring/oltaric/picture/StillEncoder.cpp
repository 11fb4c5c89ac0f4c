// CStillEncoder: loading, the block transform, the bounded bit writer, headers and slices, the
// quantiser loop and the PES wrapping.
#include "StillEncoder.h"

#include "BDFolderTree.h"
#include "Mpeg2IntraTables.h"
#include "NavigationFilesAuthor.h"
#include "PictureReader.h"
#include "SourcePacket.h"
#include "StatusCodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace oltaric {
namespace {

constexpr int kMacroblockColumns = kFrameWidth / 16;       // 120
constexpr int kMacroblockRows = kCodedFrameHeight / 16;    // 68
constexpr std::size_t kBlocks = std::size_t(kMacroblockColumns) * kMacroblockRows * 6;
constexpr int kMaxQuantiserScaleCode = 31;

// The 8 x 8 forward DCT in double precision, F(u, v) = C(u) C(v) / 4 sum f(x, y)
// cos((2x+1) u pi/16) cos((2y+1) v pi/16), computed separably: each 8-point transform splits
// into the sums and differences of mirrored samples, which the even and the odd basis functions
// take (32 products instead of 64).
struct DctBasis {
    double even[4][4]; // outputs 0, 2, 4, 6 from the sums
    double odd[4][4];  // outputs 1, 3, 5, 7 from the differences
    DctBasis() {
        for (int k = 0; k < 4; ++k)
            for (int n = 0; n < 4; ++n) {
                int e = 2 * k, o = 2 * k + 1;
                even[k][n] = (e == 0 ? std::numbers::sqrt2 / 2.0 : 1.0) / 2.0 *
                             std::cos(double(2 * n + 1) * e * std::numbers::pi / 16.0);
                odd[k][n] = 0.5 * std::cos(double(2 * n + 1) * o * std::numbers::pi / 16.0);
            }
    }
};
const DctBasis kBasis;

// One 8-point transform of in[0], in[stride], ... into out[0], out[outStride], ...
inline void Dct8(const double* in, int stride, double* out, int outStride) {
    double s[4], d[4];
    for (int n = 0; n < 4; ++n) {
        s[n] = in[n * stride] + in[(7 - n) * stride];
        d[n] = in[n * stride] - in[(7 - n) * stride];
    }
    for (int k = 0; k < 4; ++k) {
        out[(2 * k) * outStride] = kBasis.even[k][0] * s[0] + kBasis.even[k][1] * s[1] + kBasis.even[k][2] * s[2] +
                                   kBasis.even[k][3] * s[3];
        out[(2 * k + 1) * outStride] = kBasis.odd[k][0] * d[0] + kBasis.odd[k][1] * d[1] +
                                       kBasis.odd[k][2] * d[2] + kBasis.odd[k][3] * d[3];
    }
}

// `in` and `out` in raster order (row y or v, column x or u).
void ForwardDct(const double in[64], double out[64]) {
    double tmp[64];
    for (int y = 0; y < 8; ++y)
        Dct8(in + y * 8, 1, tmp + y * 8, 1); // rows: horizontal frequencies
    for (int u = 0; u < 8; ++u)
        Dct8(tmp + u, 8, out + u, 8); // columns: vertical frequencies
}

// Half away from zero, without a branch on the sign.
inline int RoundHalfAway(double x) { return int(x + std::copysign(0.5, x)); }

int BitCount(unsigned v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

} // namespace

int StillAspectRatio(int option) { return option == 2 || option == 4 ? 2 : 3; }

void WriteTimeCode(std::uint8_t out[4], int tvSystem, std::uint32_t frames) {
    std::uint32_t fps = tvSystem == 4 ? 30 : 25;
    std::uint32_t seconds = frames / fps;
    std::uint32_t v = 0;
    v |= std::uint32_t(tvSystem != 3) << 31;          // drop_frame_flag
    v |= ((seconds / 3600) & 0x1F) << 26;             // hours
    v |= ((seconds / 60 % 60) & 0x3F) << 20;          // minutes
    v |= 1u << 19;                                    // marker
    v |= (seconds % 60) << 13;                        // seconds
    v |= (frames % fps) << 7;                         // pictures; closed_gop, broken_link 0
    out[0] = std::uint8_t(v >> 24);
    out[1] = std::uint8_t(v >> 16);
    out[2] = std::uint8_t(v >> 8);
    out[3] = std::uint8_t(v);
}

// Most significant bit first into the bitstream buffer, every byte in turn; nothing is written past its
// end (the writer then reports an overflow).
class CStillEncoder::Bits {
public:
    explicit Bits(std::vector<std::uint8_t>& buffer) : buf_(buffer) {}

    // The low `count` bits of `value` (count 0 to 32); whole 32-bit words are stored as they fill.
    void PutBits(std::uint32_t value, int count) {
        if (count <= 0)
            return;
        acc_ = (acc_ << count) | (std::uint64_t(value) & ((std::uint64_t(1) << count) - 1));
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            Word(std::uint32_t(acc_ >> pending_));
        }
    }
    // Zero bits to the next byte boundary; every whole byte is then stored.
    void Align() {
        if (pending_ & 7)
            PutBits(0, 8 - (pending_ & 7));
        while (pending_ >= 8) {
            pending_ -= 8;
            Byte(std::uint8_t(acc_ >> pending_));
        }
    }
    bool Aligned() const { return (pending_ & 7) == 0; }
    // Bytes stored (after Align, every byte begun).
    std::size_t Size() const { return at_; }
    bool Overflow() const { return overflow_; }

private:
    void Word(std::uint32_t v) {
        if (at_ + 4 <= buf_.size()) {
            buf_[at_] = std::uint8_t(v >> 24);
            buf_[at_ + 1] = std::uint8_t(v >> 16);
            buf_[at_ + 2] = std::uint8_t(v >> 8);
            buf_[at_ + 3] = std::uint8_t(v);
            at_ += 4;
        } else {
            overflow_ = true;
        }
    }
    void Byte(std::uint8_t b) {
        if (at_ < buf_.size())
            buf_[at_++] = b;
        else
            overflow_ = true;
    }
    std::vector<std::uint8_t>& buf_;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
    std::size_t at_ = 0;
    bool overflow_ = false;
};


int CStillEncoder::LoadPicture(const std::string& path) {
    loaded_ = false;
    if (PictureKindOfFile(path) == PictureKind::Jpeg)
        PostStatus(3203);
    RgbPicture picture;
    if (int code = PictureReader::Read(path, picture); code != 0) {
        PostStatus(code);
        return -1;
    }
    FitPlacement place = frame_.Load(picture);
    PostStatus(place.fitCase == kFitCopied ? 3205 : 3207);
    loaded_ = true;
    return 4;
}

void CStillEncoder::TransformBlocks(int q) {
    levels_.resize(kBlocks * 64);
    const std::vector<double>& Y = frame_.Y();
    const std::vector<double>& Cb = frame_.Cb();
    const std::vector<double>& Cr = frame_.Cr();
    double samples[64];
    double f[64];
    std::int16_t* out = levels_.data();
    // DC level = F(0, 0) / 8; AC level = 8 F / (W q), W the coefficient's intra matrix entry, in
    // scan order; both rounded half away from zero.
    static const std::array<double, 64> kScale = [] {
        std::array<double, 64> s{};
        for (int n = 0; n < 64; ++n)
            s[std::size_t(n)] = n == 0 ? 1.0 / 8.0 : 8.0 / double(mpeg2::kDefaultIntraMatrix[mpeg2::kZigzag[n]]);
        return s;
    }();
    const double perQuantiser = 1.0 / double(q);
    auto store = [&]() {
        out[0] = std::int16_t(std::clamp(RoundHalfAway(f[0] * kScale[0]), 0, 255));
        for (int n = 1; n < 64; ++n)
            out[n] = std::int16_t(
                std::clamp(RoundHalfAway(f[mpeg2::kZigzag[n]] * kScale[std::size_t(n)] * perQuantiser), -2047, 2047));
        out += 64;
    };
    auto luma = [&](int x, int y) {
        for (int r = 0; r < 8; ++r)
            std::memcpy(samples + r * 8, Y.data() + std::size_t(y + r) * kFrameWidth + std::size_t(x), 8 * sizeof(double));
        ForwardDct(samples, f);
        store();
    };
    auto chroma = [&](const std::vector<double>& plane, int x, int y) {
        for (int r = 0; r < 8; ++r)
            std::memcpy(samples + r * 8, plane.data() + std::size_t(y + r) * kChromaWidth + std::size_t(x),
                        8 * sizeof(double));
        ForwardDct(samples, f);
        store();
    };
    for (int i = 0; i < kMacroblockRows; ++i)
        for (int m = 0; m < kMacroblockColumns; ++m) {
            int x = 16 * m, y = 16 * i;
            luma(x, y);
            luma(x + 8, y);
            luma(x, y + 8);
            luma(x + 8, y + 8);
            chroma(Cb, x / 2, y / 2);
            chroma(Cr, x / 2, y / 2);
        }
}

// DC size code, then the difference in `size` bits (all of them inverted when negative).
inline void CStillEncoder::WriteDcDifferential(Bits& w, int d, bool isChroma) {
    unsigned magnitude = unsigned(d < 0 ? -d : d);
    int size = BitCount(magnitude);
    const mpeg2::VlcCode& sc = isChroma ? mpeg2::kDcSizeChroma[size] : mpeg2::kDcSizeLuma[size];
    w.PutBits(sc.code, sc.length);
    if (size)
        w.PutBits(d < 0 ? ((1u << size) - 1) ^ magnitude : magnitude, size);
}

// A run/level pair from table zero, or the escape with a 6-bit run and a 12-bit level; (0, 0) is
// the end of block.
inline void CStillEncoder::WriteAcCoefficient(Bits& w, int run, int level) {
    int a = level < 0 ? -level : level;
    if (run <= 31 && a <= 40 && mpeg2::kAcTable.length[run][a]) {
        w.PutBits(mpeg2::kAcTable.code[run][a] | (level < 0 ? 1u : 0u), mpeg2::kAcTable.length[run][a]);
    } else {
        w.PutBits(0b000001, 6);
        w.PutBits(std::uint32_t(run), 6);
        w.PutBits(std::uint32_t(level) & 0xFFF, 12);
    }
}

// The PES header (its length patched at the end), sequence header and extension, group of
// pictures, picture header and picture coding extension.
void CStillEncoder::WriteHeaders(Bits& w, std::uint32_t dts, int tvSystem, int aspectRatio, std::uint32_t frames) {
    w.PutBits(0x000001E0, 32);
    w.PutBits(0, 16);
    w.PutBits(0x84, 8);
    w.PutBits(0xC0, 8);
    w.PutBits(10, 8);
    std::array<std::uint8_t, 5> stamp{};
    WritePesTimeStamp(dts + (tvSystem == 4 ? 3003u : 3600u), stamp, 1);
    for (std::uint8_t b : stamp)
        w.PutBits(b, 8);
    WritePesTimeStamp(dts, stamp, 2);
    for (std::uint8_t b : stamp)
        w.PutBits(b, 8);
    // sequence header
    w.PutBits(0x000001B3, 32);
    w.PutBits(kFrameWidth, 12);
    w.PutBits(kFrameHeight, 12);
    w.PutBits(std::uint32_t(StillAspectRatio(aspectRatio)), 4);
    w.PutBits(tvSystem == 4 ? 4 : 3, 4);
    w.PutBits(85000, 18); // 34 Mbit/s
    w.PutBits(1, 1);
    w.PutBits(597, 10); // 597 x 16 kbit = 1,222,656 bytes
    w.PutBits(0, 3);
    // sequence extension: Main profile at High level, interlaced, 4:2:0
    w.PutBits(0x000001B5, 32);
    w.PutBits(1, 4);
    w.PutBits(0x44, 8);
    w.PutBits(0, 1);
    w.PutBits(1, 2);
    w.PutBits(0, 4);
    w.PutBits(0, 12);
    w.PutBits(1, 1);
    w.PutBits(0, 8);
    w.PutBits(0, 1);
    w.PutBits(0, 7);
    // group of pictures
    w.PutBits(0x000001B8, 32);
    std::uint8_t tc[4];
    WriteTimeCode(tc, tvSystem, frames);
    for (std::uint8_t b : tc)
        w.PutBits(b, 8);
    // picture header: I picture, vbv_delay unknown
    w.PutBits(0x00000100, 32);
    w.PutBits(0, 10);
    w.PutBits(1, 3);
    w.PutBits(0xFFFF, 16);
    w.PutBits(0, 1);
    w.Align();
    // picture coding extension: frame picture, frame DCT, 8-bit DC, linear quantiser scale
    w.PutBits(0x000001B5, 32);
    w.PutBits(8, 4);
    w.PutBits(0xFFFF, 16);
    w.PutBits(0, 2);
    w.PutBits(3, 2);
    w.PutBits(0b0100000000, 10);
    w.PutBits(0, 6);

}

// The 68 slices of 120 intra macroblocks at quantiser_scale_code q.
void CStillEncoder::WritePicture(Bits& w, int q) {
    const std::int16_t* block = levels_.data();
    for (int i = 0; i < kMacroblockRows; ++i) {
        w.Align();
        w.PutBits(0x00000100u | std::uint32_t(i + 1), 32);
        w.PutBits(std::uint32_t(q), 5);
        w.PutBits(0, 1);
        int predictor[3] = {128, 128, 128};
        for (int m = 0; m < kMacroblockColumns; ++m) {
            w.PutBits(1, 1); // macroblock_address_increment 1
            w.PutBits(1, 1); // macroblock_type: intra
            for (int b = 0; b < 6; ++b, block += 64) {
                int component = b < 4 ? 0 : b - 3;
                int dc = block[0];
                int d = dc - predictor[component];
                predictor[component] = dc;
                WriteDcDifferential(w, d, component != 0);
                // the positions of the non-zero levels, so that the loop runs once per pair
                std::uint64_t nonzero = 0;
                for (int n = 1; n < 64; ++n)
                    nonzero |= std::uint64_t(block[n] != 0) << n;
                int last = 0;
                while (nonzero) {
                    int n = std::countr_zero(nonzero);
                    nonzero &= nonzero - 1;
                    WriteAcCoefficient(w, n - last - 1, block[n]);
                    last = n;
                }
                WriteAcCoefficient(w, 0, 0); // end of block
            }
        }
        if (w.Aligned())
            w.PutBits(0, 8);
        else
            w.Align();
        if (m_nReportProgress)
            PostProgress(std::int32_t(std::int64_t(i + 1) * 100 / kMacroblockRows));
    }
}

bool CStillEncoder::CodePass(int q, std::uint32_t dts, int tvSystem, int aspectRatio, std::uint32_t frames,
                             std::vector<std::uint8_t>& pes) {
    TransformBlocks(q);
    Bits w(bitstream_); // writes every byte in turn: no need to clear the buffer
    WriteHeaders(w, dts, tvSystem, aspectRatio, frames);
    WritePicture(w, q);
    w.PutBits(0x000001B7, 32);
    w.Align();
    if (w.Overflow())
        return false;
    std::size_t total = w.Size();
    if (total - kPesHeaderBytes - 4 > kVbvBytes)
        return false;
    std::size_t length = total - 6;
    if (length < 0xFFFF) {
        bitstream_[4] = std::uint8_t(length >> 8);
        bitstream_[5] = std::uint8_t(length);
    }
    pes.assign(bitstream_.begin(), bitstream_.begin() + std::ptrdiff_t(total));
    return true;
}

bool CStillEncoder::CodeFrame(std::uint32_t dts, int tvSystem, int aspectRatio, std::uint32_t frames,
                              std::vector<std::uint8_t>& pes) {
    if (!loaded_)
        return false;
    bitstream_.resize(kBitstreamBytes);
    for (int q = 1; q <= kMaxQuantiserScaleCode; ++q) {
        if (CodePass(q, dts, tvSystem, aspectRatio, frames, pes)) {
            quantiser_ = q;
            return true;
        }
    }
    return false;
}

int CStillEncoder::Encode(const std::string& path, std::uint32_t dts, int tvSystem, int aspectRatio,
                          std::uint32_t frames, std::vector<std::uint8_t>& pes) {
    PostStatus(3003);
    pes.clear();
    if (LoadPicture(path) < 0) {
        PostStatus(3915);
        return -1;
    }
    if (!CodeFrame(dts, tvSystem, aspectRatio, frames, pes)) {
        PostStatus(3915);
        return 0;
    }
    return 4;
}

int CStillEncoder::EncodeStill(const std::string& path, std::uint32_t dts, int tvSystem, int aspectRatio,
                               std::uint32_t frames, const std::string& outputFolder) {
    std::vector<std::uint8_t> pes;
    int r = Encode(path, dts, tvSystem, aspectRatio, frames, pes);
    if (r != 4)
        return r;
    std::string target = JoinPath(outputFolder, "RAW.M2V");
    std::string aside = target + ".part";
    if (!WriteWholeFile(aside, pes) || std::rename(aside.c_str(), target.c_str()) != 0) {
        std::string text = std::string("Process fails: cannot write ") + target + " (" + std::strerror(errno) + ")";
        std::remove(aside.c_str());
        PostStatus(kProcessFails, text.c_str());
        return 0;
    }
    return 4;
}

} // namespace oltaric
