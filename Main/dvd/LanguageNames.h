// Language names of DVD audio and subpicture streams from their two-letter codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dvd {

struct LanguageEntry {
    const char* code; // two lower-case letters
    int id;           // string table number
    const char* text;
};

// The 142 entries in search order.
std::span<const LanguageEntry> LanguageTable();
// The 16-bit code of two letters (first letter × 256 + second).
std::uint16_t LanguageCode(const char* twoLetters);
// The name of the first entry whose code matches, else "Idioma no especificado".
std::string GetLanguageName(std::uint16_t code);
// The code as two letters, or empty when it is not two ASCII letters.
std::string LanguageCodeText(std::uint16_t code);

} // namespace dvd
