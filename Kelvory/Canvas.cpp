// CCanvas: kind, size, guides and objects in the archive; kinds 0-3 only, and the disc kind only
// for a disc canvas.
#include "Canvas.h"

#include "CoverKinds.h"
#include "DiscCanvas.h"

IMPLEMENT_SERIAL(CCanvas, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// The shortest object record: a class reference and the smallest object data.
constexpr std::size_t kMinObjectRecord = 20;
} // namespace

void CCanvas::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt16(std::int16_t(m_nKind));
        ar.WriteInt32(m_nWidth);
        ar.WriteInt32(m_nHeight);
        ar.WriteCount(m_guides.size());
        for (std::int32_t g : m_guides)
            ar.WriteInt32(g);
    } else {
        m_nKind = ar.ReadInt16();
        bool disc = IsKindOf(RUNTIME_CLASS(CDiscCanvas));
        if (m_nKind < 0 || m_nKind >= kelvory::kCanvasKinds || (m_nKind == kelvory::CANVAS_DISC) != disc)
            throw CArchiveException(CArchiveException::badClass,
                                    std::string(GetRuntimeClass()->m_lpszClassName) +
                                        " record with canvas kind " + std::to_string(m_nKind));
        m_nWidth = ar.ReadInt32();
        m_nHeight = ar.ReadInt32();
        std::uint32_t n = ar.ReadCount(4);
        for (std::uint32_t i = 0; i < n; ++i)
            m_guides.push_back(ar.ReadInt32());
    }
    SerializeObjects(ar, m_objects);
}

void CCanvas::SerializeObjects(CArchive& ar, ObjectList& list) {
    if (ar.IsLoading()) {
        ReadObjects(ar, list);
        return;
    }
    std::vector<const CBaseObject*> objects;
    for (const auto& o : list)
        objects.push_back(o.get());
    WriteObjects(ar, objects);
}

void CCanvas::WriteObjects(CArchive& ar, const std::vector<const CBaseObject*>& objects) {
    ar.WriteCount(objects.size());
    for (const CBaseObject* o : objects)
        ar.WriteObject(o);
}

void CCanvas::ReadObjects(CArchive& ar, ObjectList& appendTo) {
    std::uint32_t n = ar.ReadCount(kMinObjectRecord);
    for (std::uint32_t i = 0; i < n; ++i)
        appendTo.push_back(ar.ReadObject<CBaseObject>());
}
