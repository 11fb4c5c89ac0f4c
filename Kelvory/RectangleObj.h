// CRectangleObj: a filled and/or outlined rectangle; -1 as a colour means none.
#pragma once

#include "BaseObject.h"
#include "CoverKinds.h"

class CRectangleObj : public CBaseObject {
    DECLARE_SERIAL(CRectangleObj)
public:
    CRectangleObj() { m_nKind = kelvory::OBJECT_RECTANGLE; }

    std::int32_t m_crPen = 0;  // COLORREF, -1 = no outline
    std::int32_t m_crFill = 0; // COLORREF, -1 = no fill

    void Serialize(CArchive& ar) override;
    int ClassKind() const override { return kelvory::OBJECT_RECTANGLE; }
};
