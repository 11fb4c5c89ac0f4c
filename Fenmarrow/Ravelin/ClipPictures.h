// The two clip pictures: the waveform of an audio clip (one lane per channel) and the film strip
// of a video clip (up to three frames between perforation bands), drawn with the canvas into an
// off-screen picture of exactly the asked size.
#pragma once

#include "ravelin/Ravelin.h"

#include <QImage>

#include <functional>
#include <vector>

namespace ravelin {

// `peaks` holds width x 2 x channels values: (lowest, highest) of column x and channel c at pair
// index x x channels + c. width >= 1, height >= 3, channels >= 1.
QImage DrawWaveform(const std::vector<float>& peaks, int width, int height, int channels, bool selected,
                    int overlap);

// A frame of the video at a source time, as a picture of the asked size (null image when it cannot
// be had: that area keeps the background).
using FrameSource = std::function<QImage(LONGLONG time, int width, int height)>;

constexpr int kFilmBand = 8;

// Frame height F = height - 2 x band - 4, frame width G = F x videoWidth div videoHeight; frames at
// begin, at end when 2G < width, and at the middle when 3G < width. Without a frame size (F or G
// of 0 or less, or no video height) only background, bands and lines are drawn.
QImage DrawFilmStrip(const FrameSource& frames, LONGLONG begin, LONGLONG end, int width, int height,
                     int videoWidth, int videoHeight, bool selected, int overlap);

} // namespace ravelin
