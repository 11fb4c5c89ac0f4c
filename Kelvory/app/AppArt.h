// The cover program's own artwork, drawn in code: the title bar's three pictures (bitmaps 329
// right part, 330 middle, 331 left), the New dialog's CD and DVD icons (bitmap 323) and the
// toolbar buttons.
#pragma once

#include "AlphaBitmap.h"

#include <QIcon>

namespace kelvory {

constexpr int IDB_TITLE_RIGHT = 329;
constexpr int IDB_TITLE_MIDDLE = 330;
constexpr int IDB_TITLE_LEFT = 331;
constexpr int IDB_NEW_COVER = 323;

// The bitmaps of the cover program: these plus the view's background.
const BitmapResources& AppResources();
// Icon 0 (CD) or 1 (DVD) of the New dialog: 48 x 48 cut from bitmap 323.
QIcon NewCoverIcon(int index);
// The toolbar button of a command.
QIcon CommandIcon(int id);

} // namespace kelvory
