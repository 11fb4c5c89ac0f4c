// The menu template record, its file and the factory presets.
#include "MenuTemplateFile.h"

#include "core/Automation.h"
#include "core/Text.h"
#include "system/KnownFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace menu {
namespace {

std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

void GetText(const std::uint8_t* p, char16_t* field, std::size_t capacity) {
    for (std::size_t i = 0; i < capacity; ++i)
        field[i] = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
    field[capacity - 1] = 0;
    // Nothing after the terminator is kept.
    const std::size_t end = std::find(field, field + capacity, char16_t(0)) - field;
    std::fill(field + end, field + capacity, char16_t(0));
}
void PutText(std::uint8_t* p, const char16_t* field, std::size_t capacity) {
    for (std::size_t i = 0; i < capacity; ++i) {
        p[2 * i] = std::uint8_t(field[i] & 0xFF);
        p[2 * i + 1] = std::uint8_t(field[i] >> 8);
    }
}

std::int32_t Size(std::uint32_t raw) { return std::clamp(std::int32_t(raw), 1, 400); }
std::int32_t Flag(std::uint32_t raw) { return raw ? 1 : 0; }

struct Preset {
    int nameId;
    const char* face;
    COLORREF heading;
    COLORREF entry;
    const char* picture;
    COLORREF background;
};

constexpr Preset kPresets[kFactoryPresetCount] = {
    {255, "Arial", RGB(235, 245, 150), RGB(255, 255, 255), "Blue Spark.jpg", RGB(0, 62, 128)},
    {256, "Arial", RGB(235, 245, 150), RGB(255, 255, 255), "Violet Spark.jpg", RGB(62, 0, 128)},
    {259, "Arial", RGB(235, 245, 150), RGB(255, 255, 255), "Green Spark.jpg", RGB(0, 128, 0)},
    {257, "Arial", RGB(128, 0, 0), RGB(255, 255, 240), "Orange Spark.jpg", RGB(192, 62, 0)},
    {258, "Times New Roman", RGB(235, 245, 150), RGB(255, 255, 255), "Blue Waves.jpg", RGB(0, 0, 196)},
    {260, "Times New Roman", RGB(235, 245, 150), RGB(255, 255, 255), "Red Waves.jpg", RGB(196, 0, 0)},
};

} // namespace

MenuTemplate DecodeMenuTemplate(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[kMenuTemplateSize] = {};
    if (data)
        std::memcpy(bytes, data, std::min(size, kMenuTemplateSize));
    MenuTemplate t{};
    GetText(bytes + 0, t.headingFace, 32);
    t.headingSize = Size(Get32(bytes + 64));
    t.headingItalic = Flag(Get32(bytes + 68));
    t.headingBold = Flag(Get32(bytes + 72));
    t.headingColor = Get32(bytes + 76) & 0xFFFFFF;
    GetText(bytes + 80, t.entryFace, 32);
    t.entrySize = Size(Get32(bytes + 144));
    t.entryItalic = Flag(Get32(bytes + 148));
    t.entryBold = Flag(Get32(bytes + 152));
    t.entryColor = Get32(bytes + 156) & 0xFFFFFF;
    GetText(bytes + 160, t.backgroundPicture, 260);
    t.backgroundColor = Get32(bytes + 680) & 0xFFFFFF;
    return t;
}

void EncodeMenuTemplate(const MenuTemplate& t, std::uint8_t (&out)[kMenuTemplateSize]) {
    std::memset(out, 0, sizeof out);
    PutText(out + 0, t.headingFace, 32);
    Put32(out + 64, std::uint32_t(t.headingSize));
    Put32(out + 68, std::uint32_t(t.headingItalic));
    Put32(out + 72, std::uint32_t(t.headingBold));
    Put32(out + 76, t.headingColor);
    PutText(out + 80, t.entryFace, 32);
    Put32(out + 144, std::uint32_t(t.entrySize));
    Put32(out + 148, std::uint32_t(t.entryItalic));
    Put32(out + 152, std::uint32_t(t.entryBold));
    Put32(out + 156, t.entryColor);
    PutText(out + 160, t.backgroundPicture, 260);
    Put32(out + 680, t.backgroundColor);
}

bool ReadMenuTemplate(const std::string& path, MenuTemplate& design, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "No se puede abrir la plantilla " + path + ": " + (errno == ENOENT ? "no existe" : std::strerror(errno));
        return false;
    }
    std::uint8_t bytes[kMenuTemplateSize] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (in.bad()) {
        reason = "No se puede leer la plantilla " + path + ".";
        return false;
    }
    design = DecodeMenuTemplate(bytes, std::size_t(in.gcount()));
    return true;
}

bool WriteMenuTemplate(const std::string& path, const MenuTemplate& design, std::string& reason) {
    std::uint8_t bytes[kMenuTemplateSize];
    EncodeMenuTemplate(design, bytes);
    const std::string partial = path + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    bool ok = out && std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    if (out && std::fclose(out) != 0)
        ok = false;
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        reason = "No se puede escribir la plantilla " + path + ": " +
                 (errno == ENOSPC ? "no queda espacio en el disco"
                  : errno == EACCES ? "no hay permiso de acceso"
                  : errno == EROFS  ? "es de solo lectura"
                                    : std::strerror(errno));
        std::remove(partial.c_str());
    }
    return ok;
}

std::string FieldText(const char16_t* field, std::size_t capacity) {
    const std::size_t end = std::find(field, field + capacity, char16_t(0)) - field;
    return core::Utf16ToUtf8(std::u16string_view(field, end));
}

void SetField(char16_t* field, std::size_t capacity, const std::string& utf8) {
    std::u16string text = core::Utf8ToUtf16(utf8);
    if (text.size() > capacity - 1)
        text.resize(capacity - 1);
    // Never a lone high surrogate at the cut.
    if (!text.empty() && text.back() >= 0xD800 && text.back() < 0xDC00)
        text.pop_back();
    std::fill(field, field + capacity, char16_t(0));
    std::copy(text.begin(), text.end(), field);
}

std::string FactoryPictureFolder() {
    std::string common;
    sys::GetKnownFolder(CSIDL_COMMON_APPDATA, common);
    return common + "/Castrona/Sarvodan/Menu Design";
}

bool LoadFactoryPreset(MenuTemplate& t, int index) {
    if (index < 0 || index >= kFactoryPresetCount)
        return false;
    const Preset& p = kPresets[index];
    t = MenuTemplate{};
    SetField(t.headingFace, p.face);
    SetField(t.entryFace, p.face);
    t.headingSize = t.entrySize = 36;
    t.headingBold = 1;
    t.headingItalic = t.entryBold = t.entryItalic = 0;
    t.headingColor = p.heading;
    t.entryColor = p.entry;
    t.backgroundColor = p.background;
    SetField(t.backgroundPicture, FactoryPictureFolder() + "/" + p.picture);
    return true;
}

int FactoryPresetNameId(int index) { return index >= 0 && index < kFactoryPresetCount ? kPresets[index].nameId : 0; }
const char* FactoryPictureName(int index) {
    return index >= 0 && index < kFactoryPresetCount ? kPresets[index].picture : "";
}

HRESULT ApplyMenuTemplate(IDiscMenu* menu, const MenuTemplate& t) {
    if (!menu)
        return E_POINTER;
    auto flag = [](std::int32_t v) { return v ? VARIANT_TRUE : VARIANT_FALSE; };
    HRESULT hr = menu->SetBackgroundImage(core::Bstr::FromUtf8(FieldText(t.backgroundPicture)).Get());
    if (SUCCEEDED(hr))
        hr = menu->SetBackgroundColor(t.backgroundColor);
    if (SUCCEEDED(hr))
        hr = menu->SetHeadingFont(core::Bstr::FromUtf8(FieldText(t.headingFace)).Get(), flag(t.headingBold),
                                  flag(t.headingItalic), t.headingSize, t.headingColor);
    if (SUCCEEDED(hr))
        hr = menu->SetEntryFont(core::Bstr::FromUtf8(FieldText(t.entryFace)).Get(), flag(t.entryBold),
                                flag(t.entryItalic), t.entrySize, t.entryColor);
    return hr;
}

} // namespace menu
