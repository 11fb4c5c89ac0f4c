// The main program's artwork, drawn by our own code at the sizes the windows expect: skins,
// backgrounds, arrows, buttons, check boxes and device icons by bitmap id. Only the media list's
// generic folder, video and audio pictures come from the desktop's icon theme (drawn by us when
// the theme lacks them).
#pragma once

#include <QImage>

// The picture of a bitmap id (ARGB32, premultiplied); a null image for an unknown id.
QImage RenderSkinBitmap(int id);
// Whether the id is drawn with per-pixel alpha (the others are opaque pictures).
bool SkinBitmapHasAlpha(int id);

// The toolbar's 32 x 32 pictures, in button order: cover program, video editor, setup wizard,
// task list, help.
QImage RenderToolbarIcon(int index);
