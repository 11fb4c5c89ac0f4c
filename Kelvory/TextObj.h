// CTextObj: a text block with colour, alignment and font; the text may hold line breaks and
// field placeholders ("<name>").
#pragma once

#include "BaseObject.h"
#include "CoverKinds.h"
#include "LogFont.h"

#include <string>

class CTextObj : public CBaseObject {
    DECLARE_SERIAL(CTextObj)
public:
    CTextObj() { m_nKind = kelvory::OBJECT_TEXT; }
    CTextObj(LONG left, LONG top, LONG right, LONG bottom);

    std::u16string m_strText;
    std::int32_t m_crColor = 0;
    std::int32_t m_nAlign = 0; // bit 0 centred, bit 1 right-aligned
    LOGFONTW m_font;

    enum : std::int32_t { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

    void Serialize(CArchive& ar) override;
    int ClassKind() const override { return kelvory::OBJECT_TEXT; }

    // The face name up to its terminator (at most 31 characters).
    std::u16string FaceName() const;
    void SetFaceName(std::u16string_view name);
};
