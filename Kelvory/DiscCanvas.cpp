// CDiscCanvas: the canvas part with its objects, then the hole diameter.
#include "DiscCanvas.h"

#include "CoverKinds.h"

IMPLEMENT_SERIAL(CDiscCanvas, CCanvas, VERSIONABLE_SCHEMA | 1)

CDiscCanvas::CDiscCanvas(std::int32_t holeDiameter, std::int32_t width, std::int32_t height)
    : CCanvas(kelvory::CANVAS_DISC, width, height), m_nHoleDiameter(holeDiameter) {
    m_guides.push_back(0);
    m_guides.push_back(std::int32_t((std::int64_t(height) - holeDiameter) / 2));
}

void CDiscCanvas::Serialize(CArchive& ar) {
    CCanvas::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt32(m_nHoleDiameter);
    else
        m_nHoleDiameter = ar.ReadInt32();
}
