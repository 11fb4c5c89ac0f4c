// CBaseObject: kind and rectangle in the archive; a record whose kind does not match its class
// is refused.
#include "BaseObject.h"

#include <algorithm>

IMPLEMENT_SERIAL(CBaseObject, CObject, VERSIONABLE_SCHEMA | 1)

void CBaseObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt16(std::int16_t(m_nKind));
        ar.WriteInt32(m_rect.left);
        ar.WriteInt32(m_rect.top);
        ar.WriteInt32(m_rect.right);
        ar.WriteInt32(m_rect.bottom);
        return;
    }
    m_nKind = ar.ReadInt16();
    if (m_nKind != ClassKind())
        throw CArchiveException(CArchiveException::badClass, std::string(GetRuntimeClass()->m_lpszClassName) +
                                                                 " record with object kind " +
                                                                 std::to_string(m_nKind));
    m_rect.left = ar.ReadInt32();
    m_rect.top = ar.ReadInt32();
    m_rect.right = ar.ReadInt32();
    m_rect.bottom = ar.ReadInt32();
    m_bSelected = false;
}

RECT CBaseObject::NormalizedRect() const {
    RECT r;
    r.left = std::min(m_rect.left, m_rect.right);
    r.right = std::max(m_rect.left, m_rect.right);
    r.top = std::max(m_rect.top, m_rect.bottom);
    r.bottom = std::min(m_rect.top, m_rect.bottom);
    return r;
}

void CBaseObject::Offset(long long dx, long long dy) {
    auto move = [](LONG v, long long d) {
        long long r =
            std::clamp<long long>(v + d, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
        return LONG(r);
    };
    m_rect.left = move(m_rect.left, dx);
    m_rect.right = move(m_rect.right, dx);
    m_rect.top = move(m_rect.top, dy);
    m_rect.bottom = move(m_rect.bottom, dy);
}
