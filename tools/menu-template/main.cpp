// menu-template: writes a factory menu design as a ".menu" file, or prints a ".menu" file's fields
// as JSON. Exits 0 on success, 1 on failure, 2 on bad usage.
#include "MenuTemplateFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: menu-template --preset N OUT.menu\n"
                         "       menu-template --dump FILE.menu\n");
    return 2;
}

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else
            out += c;
    }
    return out + "\"";
}

std::string Color(std::uint32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return Json(text);
}

std::string Font(const char16_t (&face)[32], std::int32_t size, std::int32_t bold, std::int32_t italic,
                 std::uint32_t color) {
    return "{\"face\": " + Json(menu::FieldText(face)) + ", \"size\": " + std::to_string(size) +
           ", \"bold\": " + (bold ? "true" : "false") + ", \"italic\": " + (italic ? "true" : "false") +
           ", \"color\": " + Color(color) + "}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--preset") {
        char* end = nullptr;
        const long index = std::strtol(argv[2], &end, 10);
        menu::MenuTemplate design{};
        if (!end || *end || !menu::LoadFactoryPreset(design, int(index))) {
            std::fprintf(stderr, "menu-template: no existe el diseño de fábrica %s (0 a %d)\n", argv[2],
                         menu::kFactoryPresetCount - 1);
            return 1;
        }
        std::string reason;
        if (!menu::WriteMenuTemplate(argv[3], design, reason)) {
            std::fprintf(stderr, "menu-template: %s\n", reason.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--dump") {
        menu::MenuTemplate t{};
        std::string reason;
        if (!menu::ReadMenuTemplate(argv[2], t, reason)) {
            std::fprintf(stderr, "menu-template: %s\n", reason.c_str());
            return 1;
        }
        std::printf("{\n  \"heading\": %s,\n  \"entry\": %s,\n  \"picture\": %s,\n  \"background\": %s\n}\n",
                    Font(t.headingFace, t.headingSize, t.headingBold, t.headingItalic, t.headingColor).c_str(),
                    Font(t.entryFace, t.entrySize, t.entryBold, t.entryItalic, t.entryColor).c_str(),
                    Json(menu::FieldText(t.backgroundPicture)).c_str(), Color(t.backgroundColor).c_str());
        return 0;
    }
    return Usage();
}
