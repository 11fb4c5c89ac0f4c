// LOGFONTW: the font record of a text object, kept byte for byte as it is stored (92 bytes).
// Height and width are in points; escapement and orientation in tenths of a degree.
#pragma once

#include "core/Types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[LF_FACESIZE] = {};
};

constexpr std::size_t kLogFontBytes = 5 * 4 + 8 + 2 * LF_FACESIZE;
static_assert(kLogFontBytes == 92);
