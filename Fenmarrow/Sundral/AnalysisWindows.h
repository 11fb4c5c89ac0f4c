// The analysis windows of the Fourier-transform object: four periodic cosine windows (Hamming,
// Hann, Blackman, Blackman-Harris) and the cumulative Kaiser window.
#pragma once

namespace sundral {

// Fills length values of window `type` (1 ... 5); false, and nothing written, for another type.
bool CalcWindow(int type, float* window, long length, float kaiserAlpha);
// The zeroth-order modified Bessel function of the first kind.
double BesselI0(double x);

} // namespace sundral
