// The framework's per-user profile settings over the registry: the program sets its company key
// at start-up and has a program name; every entry lives in
// HKEY_CURRENT_USER\Software\<company>\<program>\<section> as a value named after the entry.
// Strings are REG_SZ, integers REG_DWORD, binary blocks REG_BINARY. The 8-bit programs use the
// UTF-8 overloads, the UTF-16 programs the char16_t ones.
#pragma once

#include "core/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

class ProfileSettings {
public:
    ProfileSettings() = default;
    ProfileSettings(std::string company, std::string program)
        : company_(std::move(company)), program_(std::move(program)) {}

    void SetRegistryKey(std::string_view company) { company_ = company; }
    void SetRegistryKey(std::u16string_view company);
    void SetProgramName(std::string_view program) { program_ = program; }
    void SetProgramName(std::u16string_view program);
    // "Software\<company>\<program>" (without the company level when none was set).
    std::string AppKeyPath() const;

    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view def = {}) const;
    std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry,
                                    std::u16string_view def = {}) const;
    // The REG_DWORD value; the default when missing or of another type.
    UINT GetProfileInt(std::string_view section, std::string_view entry, int def) const;
    UINT GetProfileInt(std::u16string_view section, std::u16string_view entry, int def) const;
    // The REG_BINARY value; nullopt when missing or of another type.
    std::optional<std::vector<BYTE>> GetProfileBinary(std::string_view section, std::string_view entry) const;
    std::optional<std::vector<BYTE>> GetProfileBinary(std::u16string_view section,
                                                      std::u16string_view entry) const;

    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteProfileString(std::u16string_view section, std::u16string_view entry,
                            std::u16string_view value);
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value);
    bool WriteProfileInt(std::u16string_view section, std::u16string_view entry, int value);
    bool WriteProfileBinary(std::string_view section, std::string_view entry, const BYTE* data, UINT size);
    bool WriteProfileBinary(std::u16string_view section, std::u16string_view entry, const BYTE* data,
                            UINT size);
    // Removing one entry, or a whole section with everything in it.
    bool DeleteProfileEntry(std::string_view section, std::string_view entry);
    bool DeleteProfileSection(std::string_view section);

private:
    std::string SectionPath(std::string_view section) const;

    std::string company_;
    std::string program_;
};

} // namespace registry
