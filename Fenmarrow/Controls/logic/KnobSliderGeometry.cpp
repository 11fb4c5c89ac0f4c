// Knob angle mapping with its dead zone below the centre, and the slider's track.
#include "KnobSliderGeometry.h"

#include "Pixel.h"

#include <cmath>

std::optional<float> KnobFractionAt(int dx, int dy) {
    float r = std::sqrt(float(dx) * float(dx) + float(dy) * float(dy));
    if (r == 0)
        return std::nullopt;
    float c = float(dx) / r;
    float a;
    if (dy < 0)
        a = std::acos(c);
    else if (dx < 0)
        a = 6.28318f - std::acos(c);
    else
        a = -std::acos(c);
    float f = 0.8333333f - a / 4.712385f;
    return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
}

ui::Point KnobPointerOffset(float f, int radius) {
    double b = -(1.5 * f + 0.75) * M_PI;
    return {int(std::trunc(std::cos(b) * radius)), -int(std::trunc(std::sin(b) * radius))};
}

ui::Rect KnobTextBox(const ui::Rect& b, int bodyHeight) {
    return {(b.left + b.right - 50) / 2, b.top + bodyHeight - 3, (b.left + b.right + 50) / 2, b.top + bodyHeight + 15};
}

int SliderGeometry::TrackLength() const {
    if (horizontal)
        return bounds.Width() - leftMargin - rightMargin - thumbW + 1;
    return bounds.Height() - 2 * Half() - 24;
}

int SliderGeometry::PixelOf(float f) const {
    if (horizontal)
        return ClampPixel(bounds.left + leftMargin + double(f) * TrackLength() + thumbW / 2);
    return ClampPixel(bounds.top + Half() + (1 - double(f)) * TrackLength());
}

float SliderGeometry::FractionAt(int x, int y) const {
    int len = TrackLength();
    if (len == 0)
        return 0.0f;
    if (horizontal)
        return float(x - leftMargin - thumbW / 2) / float(len);
    return 1.0f - float(y - Half()) / float(len);
}

ui::Rect SliderGeometry::TextBox() const {
    if (horizontal)
        return {bounds.right - rightMargin + 10, bounds.top + 3, bounds.right, bounds.top + 21};
    return {bounds.left + 10, bounds.bottom - 20, bounds.right - 10, bounds.bottom - 2};
}

ui::Rect SliderGeometry::Groove() const {
    if (horizontal)
        return {bounds.left + leftMargin, bounds.top, bounds.right - rightMargin, bounds.top + thumbH};
    return {bounds.left, bounds.top, bounds.left + thumbW, bounds.bottom - 24};
}

int SliderGeometry::RulerLine() const {
    return horizontal ? bounds.top + 22 : bounds.left + 26;
}
