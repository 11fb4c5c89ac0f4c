// UTF-8, UTF-16 and Windows-1252 conversions with replacement of malformed input, and ASCII case
// helpers. Malformed UTF-8 is replaced one maximal invalid subsequence at a time (the Unicode
// recommended practice), so "\xE2\x82" becomes one U+FFFD and "\xFF\xFF" two.
#include "core/Text.h"

#include <array>

namespace core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at s[i]; advances i past it, or past the maximal invalid subsequence
// and returns nothing (valid == false).
char32_t DecodeUtf8(std::string_view s, std::size_t& i, bool& valid) {
    const auto at = [&](std::size_t k) { return BYTE(s[k]); };
    BYTE b0 = at(i);
    valid = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t need = 0;
    char32_t cp = 0;
    BYTE lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // overlong
        if (b0 == 0xED)
            hi = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90; // overlong
        if (b0 == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        ++i; // stray continuation byte, C0, C1 or F5..FF
        valid = false;
        return kReplacement;
    }
    ++i;
    for (std::size_t k = 0; k < need; ++k) {
        BYTE min = k == 0 ? lo : 0x80;
        BYTE max = k == 0 ? hi : 0xBF;
        if (i >= s.size() || at(i) < min || at(i) > max) {
            valid = false;
            return kReplacement;
        }
        cp = (cp << 6) | (at(i) & 0x3F);
        ++i;
    }
    return cp;
}

// Windows-1252 0x80..0x9F; the five undefined positions map to the C1 controls of the same value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

template <typename Char> Char LowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? Char(c - 'A' + 'a') : c;
}

template <typename View> bool EqualsIgnoreCase(View a, View b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8, std::size_t* bad) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t errors = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        bool valid = true;
        char32_t cp = DecodeUtf8(utf8, i, valid);
        if (!valid)
            ++errors;
        AppendUtf16(out, cp);
    }
    if (bad)
        *bad = errors;
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16, std::size_t* bad) {
    std::string out;
    out.reserve(utf16.size());
    std::size_t errors = 0;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement; // lone surrogate
            ++errors;
        }
        AppendUtf8(out, c);
    }
    if (bad)
        *bad = errors;
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        BYTE b = BYTE(ch);
        char32_t cp = b;
        if (b >= 0x80 && b <= 0x9F)
            cp = kCp1252High[b - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        bool valid = true;
        DecodeUtf8(bytes, i, valid);
        if (!valid)
            return false;
    }
    return true;
}

std::size_t U16Length(const char16_t* s) {
    if (!s)
        return 0;
    std::size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

std::u16string AsciiLower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        c = LowerAscii(c);
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b);
}
bool EqualsIgnoreCaseAscii(std::u16string_view a, std::u16string_view b) {
    return EqualsIgnoreCase(a, b);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string JsonQuoted(std::string_view utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

} // namespace core
