// The cover program's bitmap resources, drawn by our own code: 332 is the view's background.
#pragma once

#include "AlphaBitmap.h"

namespace kelvory {

constexpr int IDB_VIEW_BACKGROUND = 332;

QImage RenderCoverBitmap(int id);
bool CoverBitmapHasAlpha(int id);
const BitmapResources& CoverResources();

} // namespace kelvory
