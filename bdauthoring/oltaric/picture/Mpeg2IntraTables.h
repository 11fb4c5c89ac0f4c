// The fixed tables of MPEG-2 intra coding (ISO/IEC 13818-2 B.12, B.13, B.14, the default intra
// quantiser matrix and scan 0). Each is held once; nothing here changes after start-up.
#pragma once

#include <cstdint>

namespace oltaric::mpeg2 {

struct VlcCode {
    std::uint16_t code;
    std::uint8_t length;
};

// dct_dc_size_luminance and dct_dc_size_chrominance, indexed by the size (0-11).
extern const VlcCode kDcSizeLuma[12];
extern const VlcCode kDcSizeChroma[12];

// DCT coefficients table zero by run (0-31) and absolute level (0-40): the code with a zero sign
// bit appended, its length with that bit; length 0 where the table has no code (escape).
// [0][0] is the end-of-block code.
struct AcTable {
    std::uint32_t code[32][41];
    std::uint8_t length[32][41];
};
extern const AcTable kAcTable;

// The default intra matrix in raster order (row v, column u: v * 8 + u).
extern const std::uint8_t kDefaultIntraMatrix[64];
// Scan 0: the raster index of the n-th coefficient.
extern const std::uint8_t kZigzag[64];

} // namespace oltaric::mpeg2
