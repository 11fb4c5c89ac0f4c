// Fuzz target: a ".menu" file of any length. Decoding never reads past the input, and the record
// it gives has terminated texts, sizes 1-400, flags 0 or 1 and 24-bit colours; encoding it again
// and decoding gives the same record.
#include "MenuTemplateFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const menu::MenuTemplate t = menu::DecodeMenuTemplate(data, size);
    if (t.headingFace[31] || t.entryFace[31] || t.backgroundPicture[259])
        __builtin_trap();
    for (std::int32_t s : {t.headingSize, t.entrySize})
        if (s < 1 || s > 400)
            __builtin_trap();
    for (std::int32_t f : {t.headingBold, t.headingItalic, t.entryBold, t.entryItalic})
        if (f != 0 && f != 1)
            __builtin_trap();
    if ((t.headingColor | t.entryColor | t.backgroundColor) >> 24)
        __builtin_trap();
    std::uint8_t bytes[menu::kMenuTemplateSize];
    menu::EncodeMenuTemplate(t, bytes);
    const menu::MenuTemplate again = menu::DecodeMenuTemplate(bytes, sizeof bytes);
    if (std::memcmp(&t, &again, sizeof t) != 0)
        __builtin_trap();
    (void)menu::FieldText(t.backgroundPicture);
    return 0;
}
