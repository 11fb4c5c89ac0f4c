// CRectangleObj: base part, pen colour, fill colour.
#include "RectangleObj.h"

IMPLEMENT_SERIAL(CRectangleObj, CBaseObject, VERSIONABLE_SCHEMA | 1)

void CRectangleObj::Serialize(CArchive& ar) {
    CBaseObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(m_crPen);
        ar.WriteInt32(m_crFill);
    } else {
        m_crPen = ar.ReadInt32();
        m_crFill = ar.ReadInt32();
    }
}
