// One skin picture: premultiplied 32-bit pixels with per-pixel alpha, or an opaque picture that
// is copied or smoothly stretched. Draws at its own size, stretched, or as a nine-grid skin.
// Pictures come from a program's bitmap resources (BitmapResources); LoadFromResource(id) reads
// the main program's.
#pragma once

#include "ui/Rect.h"

#include <QImage>

class QPainter;

// A program's bitmap resources: the picture of an id (null for an unknown id) and whether it is
// drawn with per-pixel alpha.
struct BitmapResources {
    QImage (*render)(int id);
    bool (*hasAlpha)(int id);
};

class CAlphaBitmap {
public:
    // The picture of a bitmap id of the main program; false (and empty) for an unknown id.
    bool LoadFromResource(int id);
    // The picture of a bitmap id of another program's resources.
    bool LoadFromResource(const BitmapResources& module, int id);
    void Free() { m_image = QImage(); m_bAlpha = false; }

    bool IsEmpty() const { return m_image.isNull(); }
    bool HasAlpha() const { return m_bAlpha; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }

    void Draw(int x, int y, QPainter& p, int opacity = 255) const;
    // Opacity applies to alpha pictures only; an opaque picture is copied at full strength.
    void DrawStretched(QPainter& p, int opacity, const ui::Rect& dest, const ui::Rect& source) const;
    void DrawSkin(int corner, QPainter& p, const ui::Rect& dest) const;

    // ---- older generation (the controls library, the timeline engine and the editing program;
    // AlphaBitmapOlder.cpp) ----
    // The picture as it is (a bitmap resource of the caller's module); false for a null picture.
    bool LoadPlain(const QImage& resource);
    void DrawOpaque(QPainter& p, int x, int y) const;
    // Pixels of the key colour let the destination show through; the bitmap stays unchanged.
    void DrawTransparent(QPainter& p, int x, int y, const QColor& key) const;
    // Replaces the bitmap by a copy resized to cx x cy (halftone); empty for a size of 0 or less.
    void Stretch(int cx, int cy);
    int GetWidth() const { return Width(); }
    int GetHeight() const { return Height(); }
    // Keeps the source's IPicture and takes its bitmap; false (and empty) when it has none.
    bool LoadFromPicture(struct IUnknown* source);

    // ---- older generation: the media list's icons and the editing program's pictures
    // (AlphaBitmapPicture.cpp) ----
    // The picture of a 32-bit bitmap resource with every colour channel replaced by
    // colour x alpha / 255 (truncated); no alpha flag is kept. False only when the resource
    // cannot be loaded.
    bool LoadPremultiplied(const BitmapResources& module, int id);
    // Blends the bitmap at its own size with its per-pixel alpha (source over, full opacity).
    void DrawAlpha(QPainter& p, int x, int y) const;
    // A new picture object (a bitmap picture, no palette) for the bitmap, with one reference for
    // the caller; null for an empty bitmap.
    struct IPicture* ToPicture() const;

private:
    QImage m_image;
    bool m_bAlpha = false;
    std::shared_ptr<struct IUnknown> m_pPicture; // the picture object (older generation), released when dropped

public:
    // ---- the player's form (AlphaBitmapSolid.cpp) ----
    // A 1 x 1 picture of the colour (COLORREF 0x00BBGGRR) with alpha 255 and the alpha flag set:
    // drawn stretched with a constant alpha it paints a translucent flat rectangle.
    void MakeSolid(unsigned colour);
};
