// Text conversions between the 8-bit programs' UTF-8 strings and the UTF-16 programs' strings.
// Conversions never fail silently: malformed input is replaced by U+FFFD and reported through
// the optional `bad` counter (number of replaced sequences).
#pragma once

#include "core/Types.h"

#include <string>
#include <string_view>

namespace core {

std::u16string Utf8ToUtf16(std::string_view utf8, std::size_t* bad = nullptr);
std::string Utf16ToUtf8(std::u16string_view utf16, std::size_t* bad = nullptr);
// Windows-1252 bytes (the legacy 8-bit code page of stored files) to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// Length of a zero-terminated UTF-16 string.
std::size_t U16Length(const char16_t* s);
// ASCII-only case folding, for identifiers, extensions and names compared case-insensitively.
std::string AsciiLower(std::string_view s);
std::u16string AsciiLower(std::u16string_view s);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
bool EqualsIgnoreCaseAscii(std::u16string_view a, std::u16string_view b);
// The text without the spaces, tabs and carriage returns at either end (lines of text files).
std::string_view TrimBlanks(std::string_view s);
// The UTF-8 text as a JSON string literal (quotes, backslashes and control characters escaped).
std::string JsonQuoted(std::string_view utf8);

} // namespace core
