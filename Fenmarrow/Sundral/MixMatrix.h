// The fixed 8 x 8 channel mixing matrix of the resampler, M[in][out], chosen from the source and
// target channel counts (the low-frequency channel 3 of a 6- or 8-channel source is dropped by
// every downmix).
#pragma once

#include <array>

namespace sundral {

using MixMatrix = std::array<std::array<float, 8>, 8>;

MixMatrix MakeMixMatrix(int sourceChannels, int targetChannels);

} // namespace sundral
