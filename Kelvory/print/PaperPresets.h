// The user's paper presets: 44-byte REG_BINARY values under HKEY_CURRENT_USER
// "Software\Castrona\Kelvory\PaperPresets", named by the preset's name.
#pragma once

#include "PaperSettings.h"

#include "core/Types.h"

#include <string>
#include <vector>

namespace kelvory {

class CPaperPresets {
public:
    static constexpr const char16_t* kKey = u"Software\\Castrona\\Kelvory\\PaperPresets";

    // The user presets in the registry's order (the key is opened read-only).
    static std::vector<std::u16string> UserNames();

    enum class LoadResult { Loaded, Missing, WrongSize };
    // The preset's record; `size` receives the value's size when it is not 44 bytes.
    static LoadResult Load(const std::u16string& name, CPaperSettings& out, DWORD* size = nullptr);
    static LONG Save(const std::u16string& name, const CPaperSettings& settings);
    static LONG Delete(const std::u16string& name);

    // A factory preset of that name, else the user preset; false when neither exists or the
    // user value is damaged (`error` says why, in Spanish).
    static bool Find(const std::u16string& name, CPaperSettings& out, std::string& error);
};

} // namespace kelvory
