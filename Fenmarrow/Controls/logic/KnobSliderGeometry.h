// Geometry of the knob and the slider without drawing: angle to fraction, pointer offset,
// value-text boxes, slider pixel and value.
#pragma once

#include "ui/Rect.h"

#include <optional>

// The knob's fraction for a point at (dx, dy) from its centre; none at the centre itself.
std::optional<float> KnobFractionAt(int dx, int dy);
// The pointer dot's offset from the centre for a fraction and radius.
ui::Point KnobPointerOffset(float f, int radius);
ui::Rect KnobTextBox(const ui::Rect& bounds, int bodyHeight);

struct SliderGeometry {
    bool horizontal = true;
    int leftMargin = 20, rightMargin = 50;
    ui::Rect bounds;
    int thumbW = 23, thumbH = 35; // of the thumb picture in use

    int TrackLength() const;
    int Half() const { return thumbH / 2; }
    int PixelOf(float f) const;
    float FractionAt(int x, int y) const;
    ui::Rect TextBox() const;
    ui::Rect Groove() const;
    int RulerLine() const; // y (horizontal) or x (vertical) of the ruler
};
