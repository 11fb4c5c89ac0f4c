// IPicture: a loaded picture as the model holds it (the drawing code knows the concrete type).
#pragma once

class IPicture {
public:
    virtual ~IPicture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
