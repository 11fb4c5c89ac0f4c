// The main program's artwork, drawn by our own code at the sizes the windows expect: skins,
// backgrounds, arrows, buttons and device icons by bitmap id. Nothing is read from files, so
// the pictures are the same on every build.
#pragma once

#include <QImage>

// The picture of a bitmap id (ARGB32, premultiplied); a null image for an unknown id.
QImage RenderSkinBitmap(int id);
// Whether the id is drawn with per-pixel alpha (the others are opaque pictures).
bool SkinBitmapHasAlpha(int id);

// The toolbar's 32 x 32 pictures, in button order: cover program, video editor, setup wizard,
// task list, help.
QImage RenderToolbarIcon(int index);
