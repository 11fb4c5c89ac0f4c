// CTextObj: base part, text, colour, alignment and the 92-byte font record. The face name read
// from a file is always terminated at its last code unit.
#include "TextObj.h"

IMPLEMENT_SERIAL(CTextObj, CBaseObject, VERSIONABLE_SCHEMA | 1)

CTextObj::CTextObj(LONG left, LONG top, LONG right, LONG bottom) {
    m_nKind = kelvory::OBJECT_TEXT;
    m_rect = {left, top, right, bottom};
    m_font.lfHeight = 12;
    SetFaceName(u"Arial");
}

std::u16string CTextObj::FaceName() const {
    std::u16string s;
    for (int i = 0; i < LF_FACESIZE && m_font.lfFaceName[i]; ++i)
        s.push_back(m_font.lfFaceName[i]);
    return s;
}

void CTextObj::SetFaceName(std::u16string_view name) {
    for (int i = 0; i < LF_FACESIZE; ++i)
        m_font.lfFaceName[i] =
            i < LF_FACESIZE - 1 && std::size_t(i) < name.size() ? name[std::size_t(i)] : u'\0';
}

void CTextObj::Serialize(CArchive& ar) {
    CBaseObject::Serialize(ar);
    LOGFONTW& f = m_font;
    if (ar.IsStoring()) {
        ar.WriteString(m_strText);
        ar.WriteInt32(m_crColor);
        ar.WriteInt32(m_nAlign);
        for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
            ar.WriteInt32(v);
        for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                       f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
            ar.WriteUInt8(b);
        for (WCHAR c : f.lfFaceName)
            ar.WriteUInt16(std::uint16_t(c));
        return;
    }
    m_strText = ar.ReadString();
    m_crColor = ar.ReadInt32();
    m_nAlign = ar.ReadInt32();
    if (ar.Remaining() < kLogFontBytes)
        throw CArchiveException(CArchiveException::endOfFile, "font record");
    for (LONG* v : {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight})
        *v = ar.ReadInt32();
    for (BYTE* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision,
                    &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily})
        *b = ar.ReadUInt8();
    for (WCHAR& c : f.lfFaceName)
        c = WCHAR(ar.ReadUInt16());
    f.lfFaceName[LF_FACESIZE - 1] = u'\0';
}
