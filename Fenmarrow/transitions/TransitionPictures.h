// The chooser's 128 x 128 pictures, drawn by our own code: each wipe from its geometry (the mask
// the render engine uses, at a third and at two thirds), the earlier clip dark blue and the later
// one orange (lighter where the wipe has got only at two thirds) inside a frame, with magenta
// (0x00FF00FF) around the rounded frame as the transparent colour; "Fundir" (bitmap 201) as a
// diagonal blend of the two colours.
#pragma once

#include <QImage>

namespace fenmarrow {

inline constexpr int kTransitionPictureSize = 128;
inline constexpr QRgb kTransitionKey = 0xFFFF00FF; // magenta

// The picture of a choice's value (0: "Fundir"); a null image for a value without one.
QImage TransitionPicture(int value);

} // namespace fenmarrow
