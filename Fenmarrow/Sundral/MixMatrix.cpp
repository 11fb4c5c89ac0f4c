// The resampler's channel mixing matrix.
#include "MixMatrix.h"

#include <bit>
#include <cstdint>

namespace sundral {

MixMatrix MakeMixMatrix(int in, int out) {
    const float h = std::bit_cast<float>(std::uint32_t(0x3F350481)); // 0.7071
    MixMatrix m{};
    auto diagonal = [&] {
        for (int i = 0; i < out && i < 8; ++i)
            m[std::size_t(i)][std::size_t(i)] = 1.0f;
    };
    if (in == 1) {
        m[0][0] = 1.0f;
        if (out >= 2)
            m[0][1] = 1.0f;
    } else if (in == 2) {
        if (out == 1) {
            m[0][0] = m[1][0] = h;
        } else {
            m[0][0] = m[1][1] = 1.0f;
        }
    } else if (in == 6) {
        if (out == 1) {
            m[0][0] = m[1][0] = h;
            m[2][0] = 1.0f;
            m[4][0] = m[5][0] = 0.5f;
        } else if (out == 2) {
            m[0][0] = m[1][1] = 1.0f;
            m[2][0] = m[2][1] = h;
            m[4][0] = m[5][1] = h;
        } else {
            diagonal();
        }
    } else if (in == 8) {
        if (out == 1) {
            m[0][0] = m[1][0] = h;
            m[2][0] = 1.0f;
            m[4][0] = m[5][0] = m[6][0] = m[7][0] = 0.5f;
        } else if (out == 2) {
            m[0][0] = m[1][1] = 1.0f;
            m[2][0] = m[2][1] = h;
            m[4][0] = m[5][1] = m[6][0] = m[7][1] = 0.5f;
        } else if (out == 6) {
            m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
            m[4][4] = m[5][5] = m[6][4] = m[7][5] = h;
        } else {
            diagonal();
        }
    } else {
        diagonal();
    }
    return m;
}

} // namespace sundral
