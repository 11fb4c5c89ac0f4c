// The main program's form of CAlphaBitmap::LoadFromResource: its own skin artwork.
#include "AlphaBitmap.h"

#include "SkinArt.h"

bool CAlphaBitmap::LoadFromResource(int id) {
    static const BitmapResources mainArt{&RenderSkinBitmap, &SkinBitmapHasAlpha};
    return LoadFromResource(mainArt, id);
}
