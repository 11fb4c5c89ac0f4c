// Per-user profile settings under HKCU\Software\<company>\<program>\<section>.
#include "registry/ProfileSettings.h"

#include "core/Text.h"
#include "registry/Registry.h"

namespace registry {
namespace {

std::u16string ToUtf16(std::string_view s) {
    return core::Utf8ToUtf16(s);
}
std::string ToUtf8(std::u16string_view s) {
    return core::Utf16ToUtf8(s);
}

// Reads one value of the section key; nullopt when the key or value is missing.
std::optional<std::vector<BYTE>> Query(const std::string& keyPath, std::string_view entry, DWORD& type) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::string name(entry);
    DWORD size = 0;
    std::optional<std::vector<BYTE>> out;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> data(size);
        if (RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            data.resize(size);
            out = std::move(data);
        }
    }
    RegCloseKey(key);
    return out;
}

bool Store(const std::string& keyPath, std::string_view entry, DWORD type, const BYTE* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    std::string name(entry);
    LONG r = RegSetValueExA(key, name.c_str(), 0, type, data, size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

} // namespace

void ProfileSettings::SetRegistryKey(std::u16string_view company) {
    company_ = ToUtf8(company);
}
void ProfileSettings::SetProgramName(std::u16string_view program) {
    program_ = ToUtf8(program);
}

std::string ProfileSettings::AppKeyPath() const {
    std::string p = "Software";
    if (!company_.empty())
        p += "\\" + company_;
    return p + "\\" + program_;
}

std::string ProfileSettings::SectionPath(std::string_view section) const {
    return AppKeyPath() + "\\" + std::string(section);
}

std::string ProfileSettings::GetProfileString(std::string_view section, std::string_view entry,
                                              std::string_view def) const {
    DWORD type = 0;
    auto data = Query(SectionPath(section), entry, type);
    if (!data || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::string(def);
    std::string text(data->begin(), data->end());
    if (auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

std::u16string ProfileSettings::GetProfileString(std::u16string_view section, std::u16string_view entry,
                                                 std::u16string_view def) const {
    DWORD type = 0;
    auto data = Query(SectionPath(ToUtf8(section)), ToUtf8(entry), type);
    if (!data || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::u16string(def);
    std::string text(data->begin(), data->end());
    if (auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return ToUtf16(text);
}

UINT ProfileSettings::GetProfileInt(std::string_view section, std::string_view entry, int def) const {
    DWORD type = 0;
    auto data = Query(SectionPath(section), entry, type);
    if (!data || type != REG_DWORD || data->size() != 4)
        return UINT(def);
    const auto& b = *data;
    return UINT(b[0]) | (UINT(b[1]) << 8) | (UINT(b[2]) << 16) | (UINT(b[3]) << 24);
}

UINT ProfileSettings::GetProfileInt(std::u16string_view section, std::u16string_view entry, int def) const {
    return GetProfileInt(ToUtf8(section), ToUtf8(entry), def);
}

std::optional<std::vector<BYTE>> ProfileSettings::GetProfileBinary(std::string_view section,
                                                                   std::string_view entry) const {
    DWORD type = 0;
    auto data = Query(SectionPath(section), entry, type);
    if (!data || type != REG_BINARY)
        return std::nullopt;
    return data;
}

std::optional<std::vector<BYTE>> ProfileSettings::GetProfileBinary(std::u16string_view section,
                                                                   std::u16string_view entry) const {
    return GetProfileBinary(ToUtf8(section), ToUtf8(entry));
}

bool ProfileSettings::WriteProfileString(std::string_view section, std::string_view entry,
                                         std::string_view value) {
    std::string text(value);
    return Store(SectionPath(section), entry, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 DWORD(text.size() + 1));
}

bool ProfileSettings::WriteProfileString(std::u16string_view section, std::u16string_view entry,
                                         std::u16string_view value) {
    return WriteProfileString(ToUtf8(section), ToUtf8(entry), ToUtf8(value));
}

bool ProfileSettings::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    auto v = DWORD(value);
    const BYTE bytes[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    return Store(SectionPath(section), entry, REG_DWORD, bytes, 4);
}

bool ProfileSettings::WriteProfileInt(std::u16string_view section, std::u16string_view entry, int value) {
    return WriteProfileInt(ToUtf8(section), ToUtf8(entry), value);
}

bool ProfileSettings::WriteProfileBinary(std::string_view section, std::string_view entry, const BYTE* data,
                                         UINT size) {
    return Store(SectionPath(section), entry, REG_BINARY, data, size);
}

bool ProfileSettings::WriteProfileBinary(std::u16string_view section, std::u16string_view entry,
                                         const BYTE* data, UINT size) {
    return WriteProfileBinary(ToUtf8(section), ToUtf8(entry), data, size);
}

bool ProfileSettings::DeleteProfileEntry(std::string_view section, std::string_view entry) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return false;
    LONG r = RegDeleteValueA(key, std::string(entry).c_str());
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

bool ProfileSettings::DeleteProfileSection(std::string_view section) {
    return RegDeleteTreeA(HKEY_CURRENT_USER, SectionPath(section).c_str()) == ERROR_SUCCESS;
}

} // namespace registry
