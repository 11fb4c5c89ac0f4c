// Decoder package blacklist entry.
#include "DecoderBlacklist.h"

#include "common/Registry.h"

#include "core/Text.h"
#include "system/Process.h"

std::u16string AddToBlacklistValue(const std::u16string& value, const std::u16string& name) {
    if (value.empty() || name.empty() || value.find(name) != std::u16string::npos)
        return value;
    return value + name + u";";
}

void AddToFfdshowBlacklist() {
    const std::string exe = sys::ExecutablePath();
    const std::u16string name = core::Utf8ToUtf16(exe.substr(exe.rfind('/') + 1));
    CRegistry key;
    if (key.Open(u"Software\\GNU\\ffdshow", false) != 0)
        return;
    const std::u16string value = key.ReadString(u"blacklist", u"");
    const std::u16string updated = AddToBlacklistValue(value, name);
    if (updated != value)
        key.WriteString(u"blacklist", updated);
}
