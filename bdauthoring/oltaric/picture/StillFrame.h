// Fitting a picture into the displayed 1920 x 1080 area of a still frame, and its colour
// conversion into the sample planes that the still encoder codes: Y of 1920 x 1088 (the 8 lines
// below the picture area complete the last macroblock row and are black), Cb and Cr of 960 x 544,
// each chroma sample the mean of the 2 x 2 pixels it covers (4:2:0).
//
// Fitting never enlarges: a picture of exactly 1920 x 1080 is copied, a smaller one is centred on
// black, a larger one is shrunk by nearest samples with its proportions kept (the index of a
// position is rounded up only when its fraction is 0.55554 or more). Rows are sampled from the
// bottom of the picture, like the bitmap rows the rule was made for.
//
// Threads: plain data; one StillFrame per encoder.
#pragma once

#include "PictureReader.h"

#include <cstdint>
#include <vector>

namespace oltaric {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;      // the displayed lines
constexpr int kCodedFrameHeight = 1088; // 68 macroblock rows
constexpr int kChromaWidth = kFrameWidth / 2;
constexpr int kChromaHeight = kCodedFrameHeight / 2;

// How a picture was fitted: 1 copied, 2 centred across, 3 centred both ways, 4 centred
// vertically, 9 shrunk.
enum FitCase { kFitCopied = 1, kFitCentredAcross = 2, kFitCentred = 3, kFitCentredDown = 4, kFitShrunk = 9 };

// Where the fitted picture lies in the displayed area.
struct FitPlacement {
    int fitCase = 0;
    int width = 0;  // fitted width
    int height = 0; // fitted height
    int left = 0;   // black columns on the left
    int top = 0;    // black rows above
    double step = 1.0; // source samples per fitted sample when shrunk
};

// The placement that the fitting rule gives a picture of this size.
FitPlacement PlaceInFrame(int width, int height);
// The source indexes of `count` output samples at the running positions 0, step, 2 step, ...;
// never above `limit` - 1.
std::vector<int> ShrinkIndexTable(double step, int count, int limit);

// BT.601 studio-range conversion of 0-255 R, G, B, in double precision.
inline double LumaOf(double r, double g, double b) { return 0.25678 * r + 0.50413 * g + 0.0979 * b + 16.0; }
inline double CbOf(double r, double g, double b) { return 0.43921 * b - 0.29076 * g - 0.14845 * r + 128.0; }
inline double CrOf(double r, double g, double b) { return 0.43921 * r - 0.36806 * g - 0.07115 * b + 128.0; }

class StillFrame {
public:
    // Fits `picture` into the frame and fills the planes; returns the placement.
    FitPlacement Load(const RgbPicture& picture);

    // The fitted RGB frame, 1920 x 1080, top row first (black outside the picture).
    const std::vector<std::uint8_t>& Rgb() const { return rgb_; }
    // Y: 1920 x 1088 samples; Cb, Cr: 960 x 544; row by row from the top.
    const std::vector<double>& Y() const { return y_; }
    const std::vector<double>& Cb() const { return cb_; }
    const std::vector<double>& Cr() const { return cr_; }

private:
    void Fit(const RgbPicture& picture, const FitPlacement& place);
    void Convert();

    std::vector<std::uint8_t> rgb_;
    std::vector<double> y_, cb_, cr_;
};

} // namespace oltaric
