// CCoverJson: canvases with their objects, fields in stored order, tracks.
#include "CoverJson.h"

#include "DiscCanvas.h"
#include "ImageObj.h"
#include "KelvoryDoc.h"
#include "RectangleObj.h"
#include "TextObj.h"
#include "core/Text.h"

#include <cstdio>

namespace {

std::string Quote(const std::u16string& s) {
    return core::JsonQuoted(core::Utf16ToUtf8(s));
}

std::string Num(long long v) {
    return std::to_string(v);
}

std::string Object(const CBaseObject& o) {
    const RECT& r = o.m_rect;
    std::string s = "{\"class\": \"" + std::string(o.GetRuntimeClass()->m_lpszClassName) +
                    "\", \"kind\": " + Num(o.m_nKind) + ", \"rect\": [" + Num(r.left) + ", " + Num(r.top) +
                    ", " + Num(r.right) + ", " + Num(r.bottom) + "]";
    if (auto* rect = dynamic_cast<const CRectangleObj*>(&o)) {
        s += ", \"pen\": " + Num(rect->m_crPen) + ", \"fill\": " + Num(rect->m_crFill);
    } else if (auto* image = dynamic_cast<const CImageObj*>(&o)) {
        s += ", \"path\": " + Quote(image->m_strPath);
    } else if (auto* text = dynamic_cast<const CTextObj*>(&o)) {
        const LOGFONTW& f = text->m_font;
        s += ", \"text\": " + Quote(text->m_strText) + ", \"color\": " + Num(text->m_crColor) +
             ", \"align\": " + Num(text->m_nAlign) + ", \"font\": {\"height\": " + Num(f.lfHeight) +
             ", \"width\": " + Num(f.lfWidth) + ", \"escapement\": " + Num(f.lfEscapement) +
             ", \"orientation\": " + Num(f.lfOrientation) + ", \"weight\": " + Num(f.lfWeight) +
             ", \"italic\": " + Num(f.lfItalic) + ", \"underline\": " + Num(f.lfUnderline) +
             ", \"strikeout\": " + Num(f.lfStrikeOut) + ", \"charset\": " + Num(f.lfCharSet) +
             ", \"outprecision\": " + Num(f.lfOutPrecision) +
             ", \"clipprecision\": " + Num(f.lfClipPrecision) + ", \"quality\": " + Num(f.lfQuality) +
             ", \"pitchandfamily\": " + Num(f.lfPitchAndFamily) + ", \"face\": " + Quote(text->FaceName()) +
             ", \"faceunits\": [";
        for (int i = 0; i < LF_FACESIZE; ++i)
            s += (i ? ", " : "") + Num(f.lfFaceName[i]);
        s += "]}";
    }
    return s + "}";
}

} // namespace

std::string CCoverJson::Write(const CKelvoryDoc& doc) {
    std::string s = "{\"canvases\": [";
    bool firstCanvas = true;
    for (const auto& c : doc.m_canvases) {
        s += firstCanvas ? "\n  " : ",\n  ";
        firstCanvas = false;
        s += "{\"class\": \"" + std::string(c->GetRuntimeClass()->m_lpszClassName) +
             "\", \"kind\": " + Num(c->m_nKind) + ", \"width\": " + Num(c->m_nWidth) +
             ", \"height\": " + Num(c->m_nHeight) + ", \"guides\": [";
        for (std::size_t i = 0; i < c->m_guides.size(); ++i)
            s += (i ? ", " : "") + Num(c->m_guides[i]);
        s += "], \"objects\": [";
        bool firstObject = true;
        for (const auto& o : c->m_objects) {
            s += firstObject ? "\n    " : ",\n    ";
            firstObject = false;
            s += Object(*o);
        }
        s += "]";
        if (auto* disc = dynamic_cast<const CDiscCanvas*>(c.get()))
            s += ", \"hole\": " + Num(disc->m_nHoleDiameter);
        s += "}";
    }
    s += "],\n \"fields\": [";
    bool firstField = true;
    for (const auto& [name, value] : doc.m_fields.Entries()) {
        s += (firstField ? "" : ", ") + std::string("[") + Quote(name) + ", " + Quote(value) + "]";
        firstField = false;
    }
    s += "],\n \"tracks\": [";
    for (std::size_t i = 0; i < doc.m_tracks.size(); ++i) {
        const CTrackInfo& t = *doc.m_tracks[i];
        s += (i ? ", " : "") + std::string("{\"title\": ") + Quote(t.m_strTitle) +
             ", \"artist\": " + Quote(t.m_strArtist) + ", \"playtime\": " + Quote(t.m_strPlayTime) + "}";
    }
    return s + "]}\n";
}
