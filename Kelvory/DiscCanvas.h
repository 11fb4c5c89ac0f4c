// CDiscCanvas: the disc label canvas; adds the diameter of the unprintable centre hole.
#pragma once

#include "Canvas.h"

class CDiscCanvas : public CCanvas {
    DECLARE_SERIAL(CDiscCanvas)
public:
    CDiscCanvas() = default;
    // Kind 3 with the guides 0 (outer edge) and (height - hole) / 2 (the hole's edge).
    CDiscCanvas(std::int32_t holeDiameter, std::int32_t width, std::int32_t height);

    std::int32_t m_nHoleDiameter = 0;

    void Serialize(CArchive& ar) override;
};
