// common::RegistryKey<Form>: a wrapper of one open registry key, shared by both forms of
// `CRegistry` (RegistryForms.h). Programs include common/Registry.h (UTF-16 form) or
// common/RegistryUtf8.h (8-bit form) and use the name CRegistry.
// Failures are reported only through results; ReadString and ReadDWord turn them into the default.
// Enumerations append to the caller's lists and end at the first index that cannot be read:
// names have at most 99 characters (100 with the terminator), EnumStringValues data at most
// 100 bytes.
// Threads: one object is used by one thread at a time.
#pragma once

#include "common/RegistryCalls.h"
#include "common/RegistryForms.h"
#include "core/Stream.h"

#include <string>
#include <vector>

namespace common {

template <typename Form> class RegistryKey {
public:
    using Char = typename Form::Char;
    using String = std::basic_string<Char>;
    using StringList = std::vector<String>;

    static constexpr DWORD kNameChars = 100;     // name buffer of the enumerations, with terminator
    static constexpr DWORD kEnumDataBytes = 100; // data buffer of EnumStringValues
    static constexpr ULONG kStreamStep = 256;    // read step of WriteBinaryFromStream
    static constexpr DWORD kLongNameChars = 16384; // the registry's longest value name + 1

    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    virtual ~RegistryKey() { Close(); }

    // Creates the subkey when missing, or opens it: KEY_READ when read-only, else KEY_ALL_ACCESS.
    // A key already open is closed first; on failure no key is open.
    LONG Open(HKEY root, const Char* subKey, bool readOnly) requires Form::kRootArgument {
        return OpenUnder(root, subKey, readOnly);
    }
    LONG Open(const Char* subKey, bool readOnly) requires(!Form::kRootArgument) {
        return OpenUnder(HKEY_CURRENT_USER, subKey, readOnly);
    }
    void Close();
    bool IsOpen() const { return key_ != nullptr; }
    HKEY Key() const { return key_; }

    String ReadString(const Char* name, const String& def) const;
    LONG WriteString(const Char* name, const String& text);
    int ReadDWord(const Char* name, int def) const;
    LONG WriteDWord(const Char* name, DWORD value);

    void EnumValueNames(StringList& names) const;
    // Every value name, up to the registry's own limit of 16383 characters (the cover program's
    // preset listing, which has no 100-character limit).
    void EnumAllValueNames(StringList& names) const;
    void EnumStringValues(StringList& names, StringList& data) const;
    void EnumSubKeys(StringList& names) const;
    // REG_NONE when the value cannot be queried.
    DWORD GetValueType(const Char* name) const;

    // Writes the whole value at the stream's current position.
    LONG ReadBinaryToStream(const Char* name, IStream* stream) const;
    // Stores the stream's bytes from its current position to its end as REG_BINARY; -1 when memory
    // runs out, ERROR_READ_FAULT when the stream fails (nothing is stored then).
    LONG WriteBinaryFromStream(const Char* name, IStream* stream);
    LONG ReadBinary(const Char* name, void* buffer, DWORD size) const;
    LONG WriteBinary(const Char* name, const void* buffer, DWORD size);

    bool ValueExists(const Char* name) const;
    LONG DeleteValue(const Char* name);
    // Deletes the subkey with everything below it; true on success.
    bool DeleteKey(const Char* subKey);

private:
    LONG OpenUnder(HKEY root, const Char* subKey, bool readOnly);

    HKEY key_ = nullptr;
};

extern template class RegistryKey<Utf16Form>;
extern template class RegistryKey<Utf8Form>;

} // namespace common
