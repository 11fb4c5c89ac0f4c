// One skin picture: premultiplied 32-bit pixels with per-pixel alpha, or an opaque picture that
// is copied or smoothly stretched. Draws at its own size, stretched, or as a nine-grid skin.
#pragma once

#include "ui/Rect.h"

#include <QImage>

class QPainter;

class CAlphaBitmap {
public:
    // The picture of a bitmap id; false (and empty) for an unknown id.
    bool LoadFromResource(int id);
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

private:
    QImage m_image;
    bool m_bAlpha = false;
};
