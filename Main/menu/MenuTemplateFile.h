// The menu design: one fixed little-endian record of 684 bytes with UTF-16 texts, which is also
// the whole content of a ".menu" file; the six factory presets; and handing a design to a disc
// engine's IDiscMenu.
#pragma once

#include "IDiscEngines.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace menu {

#pragma pack(push, 1)
struct MenuTemplate {
    char16_t headingFace[32];
    std::int32_t headingSize;
    std::int32_t headingItalic;
    std::int32_t headingBold;
    std::uint32_t headingColor; // COLORREF
    char16_t entryFace[32];
    std::int32_t entrySize;
    std::int32_t entryItalic;
    std::int32_t entryBold;
    std::uint32_t entryColor;
    char16_t backgroundPicture[260]; // empty: the plain background colour
    std::uint32_t backgroundColor;
};
#pragma pack(pop)

static_assert(sizeof(MenuTemplate) == 684);
static_assert(offsetof(MenuTemplate, headingSize) == 64);
static_assert(offsetof(MenuTemplate, headingItalic) == 68);
static_assert(offsetof(MenuTemplate, headingBold) == 72);
static_assert(offsetof(MenuTemplate, headingColor) == 76);
static_assert(offsetof(MenuTemplate, entryFace) == 80);
static_assert(offsetof(MenuTemplate, entrySize) == 144);
static_assert(offsetof(MenuTemplate, entryItalic) == 148);
static_assert(offsetof(MenuTemplate, entryBold) == 152);
static_assert(offsetof(MenuTemplate, entryColor) == 156);
static_assert(offsetof(MenuTemplate, backgroundPicture) == 160);
static_assert(offsetof(MenuTemplate, backgroundColor) == 680);

inline constexpr std::size_t kMenuTemplateSize = sizeof(MenuTemplate);
inline constexpr std::size_t kMaxFaceLength = 31;
inline constexpr std::size_t kMaxPictureLength = 259;
inline constexpr int kFactoryPresetCount = 6;

// The record from file bytes (little-endian): a short input fills the rest with zeros, every text
// gets its terminator, sizes are clamped to 1-400, flags to 0 or 1, colours to 24 bits.
MenuTemplate DecodeMenuTemplate(const std::uint8_t* data, std::size_t size);
// The 684 file bytes of a record.
void EncodeMenuTemplate(const MenuTemplate& design, std::uint8_t (&out)[kMenuTemplateSize]);

// Reads a ".menu" file (its first 684 bytes). False with the reason (file named) when it cannot.
bool ReadMenuTemplate(const std::string& path, MenuTemplate& design, std::string& reason);
// Writes the file (under a temporary name, renamed when complete). False with the reason.
bool WriteMenuTemplate(const std::string& path, const MenuTemplate& design, std::string& reason);

// Texts of the record as UTF-8, and setting them (cut to the field's room).
std::string FieldText(const char16_t* field, std::size_t capacity);
template <std::size_t N> std::string FieldText(const char16_t (&field)[N]) { return FieldText(field, N); }
void SetField(char16_t* field, std::size_t capacity, const std::string& utf8);
template <std::size_t N> void SetField(char16_t (&field)[N], const std::string& utf8) { SetField(field, N, utf8); }

// The style combos' index: bold + 2 x italic; and back.
inline int StyleIndex(std::int32_t bold, std::int32_t italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }
inline void SetStyle(int index, std::int32_t& bold, std::int32_t& italic) {
    bold = (index == 1 || index == 3) ? 1 : 0;
    italic = (index == 2 || index == 3) ? 1 : 0;
}

// The folder of the factory pictures: the common application data folder followed by
// Castrona/Sarvodan/Menu Design (asked for with its creation allowed).
std::string FactoryPictureFolder();
// Factory preset `index` (0-5) with its picture path in the factory folder; false for another index.
bool LoadFactoryPreset(MenuTemplate& design, int index);
// The string id of the preset's name (255-260), 0 for another index.
int FactoryPresetNameId(int index);
// The picture file name of a preset ("Blue Spark.jpg", ...), empty for another index.
const char* FactoryPictureName(int index);

// SetBackgroundImage, SetBackgroundColor, SetHeadingFont, SetEntryFont in that order; the first
// failure is returned.
HRESULT ApplyMenuTemplate(IDiscMenu* menu, const MenuTemplate& design);

} // namespace menu
