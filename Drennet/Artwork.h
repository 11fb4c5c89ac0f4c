// The player's bitmaps, drawn in code so that every build makes the same pictures: 310 the clip
// page's background (1024 x 768), 312 play, 313 stop, 314 the hover highlight, 317 pause and 319
// full screen (64 x 64 with per-pixel alpha), 318 the transport bar's background (128 x 64).
#pragma once

#include "AlphaBitmap.h"

namespace drennet {

inline constexpr int IDB_BACKGROUND = 310;
inline constexpr int IDB_PLAY = 312;
inline constexpr int IDB_STOP = 313;
inline constexpr int IDB_HOVER = 314;
inline constexpr int IDB_PAUSE = 317;
inline constexpr int IDB_BAR = 318;
inline constexpr int IDB_FULLSCREEN = 319;

const BitmapResources& PlayerResources();

} // namespace drennet
