// CBaseObject: a graphic object of a canvas (rectangle, image or text) with its kind and its
// rectangle as the user dragged it (not normalised) in canvas coordinates (0.01 mm, y upward).
#pragma once

#include "archive/Archive.h"
#include "core/Types.h"

#include <limits>

class CBaseObject : public CObject {
    DECLARE_SERIAL(CBaseObject)
public:
    CBaseObject() = default;

    int m_nKind = 0;
    RECT m_rect;
    bool m_bSelected = false; // editing mark, never stored

    void Serialize(CArchive& ar) override;

    // The kind a record of this class must carry; the bare base stands for no kind.
    virtual int ClassKind() const { return kNoKind; }
    // The rectangle with left <= right and top >= bottom (y grows upward).
    RECT NormalizedRect() const;
    // Moves the rectangle, saturating at the int32 range.
    void Offset(long long dx, long long dy);

    static constexpr int kNoKind = std::numeric_limits<int>::min();
};
