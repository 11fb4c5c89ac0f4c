// CCanvas: one printable surface of a cover (front or back booklet, inlay, disc) with its size,
// its guide positions and its objects, back to front. The canvas owns its objects.
#pragma once

#include "BaseObject.h"

#include <list>
#include <memory>
#include <vector>

using ObjectList = std::list<std::unique_ptr<CBaseObject>>;

class CCanvas : public CObject {
    DECLARE_SERIAL(CCanvas)
public:
    CCanvas() = default;
    CCanvas(int kind, std::int32_t width, std::int32_t height)
        : m_nKind(kind), m_nWidth(width), m_nHeight(height) {}

    int m_nKind = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::vector<std::int32_t> m_guides;
    ObjectList m_objects; // head drawn first, tail front-most

    void Serialize(CArchive& ar) override;
    // Reads a counted list of objects, appending them to `list`, or writes `list`.
    virtual void SerializeObjects(CArchive& ar, ObjectList& list);

    // A counted list of objects that are not owned by the list (the clipboard's selection).
    static void WriteObjects(CArchive& ar, const std::vector<const CBaseObject*>& objects);
    static void ReadObjects(CArchive& ar, ObjectList& appendTo);
};
